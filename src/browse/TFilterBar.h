#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

// The filter combo box (CMBFILTER) and the filter buttons of the folder pane. It only reports
// what the user chose; the main window applies the choice.
class TFilterBar : public QWidget
{
    Q_OBJECT
public:
    explicit TFilterBar(QWidget* parent = nullptr);

    // Fills the combo box with the filter captions, in row order.
    void setCaptions(const QStringList& captions);
    // Shows row as the combo box's item; a row outside the list shows no item.
    void showRow(int row);
    int shownRow() const;

    QComboBox* combo() const { return mCombo; }
    QPushButton* folderListButton() const { return mFolderListButton; }

signals:
    // A row was chosen in the combo box, by a filter button, or by Enter on the row's caption.
    void rowChosen(int row);
    // Enter was pressed on a typed, non-blank mask.
    void maskTyped(const QString& mask);

private:
    void takeTypedText();
    QPushButton* addFilterButton(const char* objectName, const QString& caption,
                                 const QString& hint, int row);

    QComboBox* mCombo;
    QPushButton* mFolderListButton = nullptr;
};
