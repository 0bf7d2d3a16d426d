#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class TChildWindowHost;
class TRecipientBox;
class TUserDialogs;

// "EMail Address Book": named addresses kept in MailAddr.MLS, handed to the e-mail window's To
// box. Made once, hidden; shown not modal. Every showing reloads the list from the file; OK adds
// the fields' entry (unless there in any case) and rewrites the file. The Delete key removes
// the selected entry after asking (the file follows at the next OK). Interface thread only.
class TMailAddr1 : public QDialog
{
    Q_OBJECT

public:
    TMailAddr1(TChildWindowHost& host, TRecipientBox& recipients, TUserDialogs& dialogs,
               QWidget* parent = nullptr);

    // Shows the window with the two fields set (the e-mail window's "Add").
    void showWith(const QString& name, const QString& address);

    QStringList entries() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QString filePath() const;
    void LoadEMailList();
    void OKBtn1Click();
    void SelectBtnClick();
    void fillFieldsFromSelection();
    void selectByDoubleClick();
    void deleteSelected();

    TChildWindowHost& mHost;
    TRecipientBox& mRecipients;
    TUserDialogs& mDialogs;
    QListWidget* mList = nullptr;
    QLineEdit* mName = nullptr;
    QLineEdit* mAddress = nullptr;
};
