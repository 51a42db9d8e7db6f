#include "ui/table_pace.h"

#include <utility>

#include "ui/card_motion.h"
#include "ui/card_picture.h"
#include "ui/event_player.h"
#include "ui/move_glides.h"

namespace lumo {

TablePace::TablePace(FeltPictures& pictures, CardMotion& motion, Hooks hooks, QObject* parent)
    : QObject(parent), pictures_(pictures), motion_(motion), hooks_(std::move(hooks)) {
    player_ = new EventPlayer(
        {[this](int ms, int glideMs) { hooks_.pauseBegins(ms, glideMs); }, [this] { PauseEnds(); }},
        this);
    connect(player_, &EventPlayer::Drained, this, [this] { hooks_.drained(); });
    glides_ = std::make_unique<MoveGlides>(pictures_, motion_);
}

TablePace::~TablePace() = default;

void TablePace::Pause(int milliseconds, int glideMs) {
    BeginMoving();
    player_->Pause(milliseconds, glideMs);
}

void TablePace::Then(std::function<void()> step) {
    BeginMoving();
    player_->Then(std::move(step));
}

bool TablePace::Moving() const {
    return moving_ || player_->Playing();
}

bool TablePace::Playing() const {
    return player_->Playing();
}

void TablePace::BeginMoving() {
    if (moving_) return;
    moving_ = true;
    hooks_.chainStarts();
    glides_->Reset();
}

void TablePace::Finish() {
    player_->Finish();
    if (moving_) {
        moving_ = false;
        motion_.Drop();
        hooks_.chainEnds();
    }
}

// The last move of a chain has no pause after it (a person moves next, or the round is over);
// its card still glides, in a pause as long as the glide alone.
bool TablePace::EndChain(int glideMs) {
    if (moving_ && motion_.Planned() && !player_->Hurrying() && glideMs > 0) {
        Pause(glideMs, glideMs);
        return false;
    }
    if (moving_) {
        moving_ = false;
        motion_.Drop();
        hooks_.chainEnds();
    }
    return true;
}

// The card planned to glide moves while the pause runs; the turn marker follows once it landed.
void TablePace::GlideDuring(int milliseconds, int glideMs) {
    glide_ = std::make_unique<GlideDuringPause>(motion_);
    if (milliseconds > 0) glide_->Start(glideMs);
}

void TablePace::PauseEnds() {
    if (!glide_) glide_ = std::make_unique<GlideDuringPause>(motion_);
    glide_.reset();
    hooks_.pauseEnds();
}

void TablePace::Leaving(int image) {
    if (image == 0)  // the whole table is cleared
        glides_->Reset();
    else if (Moving())
        glides_->Leaving(image);
}

void TablePace::Arrived(int image, bool wasEmpty, const QPixmap& before) {
    if (Moving()) glides_->Arrived(image, wasEmpty, before);
}

}  // namespace lumo
