// The e-mail feature as a module the program loads when the e-mail window is first asked for:
// the e-mail window, the address book, and the logon to the mail servers behind them.
#include "base/TChildWindowHost.h"
#include "base/TFeatureModule.h"
#include "base/TGlobals.h"
#include "components/TUserDialogs.h"
#include "mail/MailAccountFile.h"
#include "mail/PasswordStore.h"
#include "mail/TEMail2.h"
#include "mail/TMailAddr1.h"
#include "mail/TMailLogon.h"

#include <QObject>

class TMailModule : public QObject, public TFeatureModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TFeatureModule_iid)
    Q_INTERFACES(TFeatureModule)

public:
    void install(TFeatureHost& host) override
    {
        TChildWindowHost* windows = &host.childWindowHost();
        // Kept as long as the main window: the e-mail window lives as long.
        QWidget* main = host.mainWindow();
        auto* passwords = new TPasswordStore(QStringLiteral("Vantorell Virar Izezar Mail"), main);
        auto* logon = new TMailLogon(MailAccountFile::path(windows->globals().ProgramFolder),
                                     *passwords, main);
        host.addDialog(DialogId::EMail, [windows, logon](QWidget* parent) {
            return new TEMail2(*windows, *logon, userDialogs(), {}, parent);
        });
        host.addDialog(DialogId::AddressBook, [windows](QWidget* parent) -> QWidget* {
            auto* email = dynamic_cast<TEMail2*>(windows->sharedDialog(DialogId::EMail));
            if (!email)
                return nullptr;
            auto* book = new TMailAddr1(*windows, *email, userDialogs(), parent);
            email->setAddressBook(book);
            return book;
        });
    }

private:
    // The questions the windows ask, for as long as the program runs.
    static TUserDialogs& userDialogs()
    {
        static TQtUserDialogs dialogs;
        return dialogs;
    }
};

#include "MailModule.moc"
