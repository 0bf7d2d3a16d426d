// The picture feature as a module the program loads when the first picture opens: the picture
// window, the thumbnail window, the adjustment prompt, the resize dialog, the print dialog and
// the file properties window, and the picture decoders behind them.
#include "base/TChildWindowHost.h"
#include "base/TFeatureModule.h"
#include "pictures/PictureReader.h"
#include "pictures/TChildWin2.h"
#include "pictures/TChildWin5.h"
#include "pictures/TImagPrmpt1.h"
#include "pictures/TPrintImg1.h"
#include "pictures/TProperties1.h"
#include "pictures/TReSize1.h"

#include <QObject>

class TPicturesModule : public QObject, public TFeatureModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TFeatureModule_iid)
    Q_INTERFACES(TFeatureModule)

public:
    void install(TFeatureHost& host) override
    {
        preparePictureReading();
        TChildWindowHost* windows = &host.childWindowHost();
        const auto showHelpPage = [windows](const QString& page) {
            windows->showHelpPage(page);
        };
        host.addChildWindowKind(ChildKind::Picture, [windows](const TChildWindowRequest& request) {
            return new TChildWin2(*windows, request);
        });
        host.addChildWindowKind(ChildKind::Thumbnails,
                                [windows](const TChildWindowRequest& request) {
                                    return new TChildWin5(*windows, request);
                                });
        host.addDialog(DialogId::PictureAdjust, [windows, showHelpPage](QWidget* parent) {
            return new TImagPrmpt1(windows->globals(), showHelpPage, parent);
        });
        host.addDialog(DialogId::Resize, [windows, showHelpPage](QWidget* parent) {
            return new TReSize1(windows->globals(), showHelpPage, parent);
        });
        // The host outlives the dialogs' use of it: they print only while the program runs.
        TFeatureHost* features = &host;
        host.addDialog(DialogId::Print, [windows, features](QWidget* parent) {
            return new TPrintImg1(
                *windows, [features] { return &features->printer(); }, parent);
        });
        host.addDialog(DialogId::FileProperties,
                       [windows](QWidget* parent) { return new TProperties1(*windows, parent); });
    }
};

#include "PicturesModule.moc"
