// The media feature as a module the program loads when the first clip opens: the media player
// window over the play and convert controls (libmpv, FFmpeg) and the CD player.
#include "base/TFeatureModule.h"
#include "media/TChildWin1.h"

#include <QObject>

class TMediaModule : public QObject, public TFeatureModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TFeatureModule_iid)
    Q_INTERFACES(TFeatureModule)

public:
    void install(TFeatureHost& host) override
    {
        TChildWindowHost* windows = &host.childWindowHost();
        host.addChildWindowKind(ChildKind::Media, [windows](const TChildWindowRequest& request) {
            return new TChildWin1(*windows, request);
        });
    }
};

#include "MediaModule.moc"
