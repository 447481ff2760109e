#include "journal/ui/TimerSound.h"

#include <QSoundEffect>
#include <QUrl>

namespace {
class TQtTimerSound : public ITimerSound {
public:
    void PlayTimerSound() override {
        if (!effect_) {
            effect_ = std::make_unique<QSoundEffect>();
            effect_->setSource(QUrl(QStringLiteral("qrc:/sounds/TimerSound")));
        }
        effect_->play();
    }

private:
    std::unique_ptr<QSoundEffect> effect_;
};
} // namespace

std::unique_ptr<ITimerSound> MakeTimerSound() { return std::make_unique<TQtTimerSound>(); }
