/*
 * Plays a queue of steps and pauses in order. Play runs steps until a pause starts the timer, and
 * the timeout ends that pause and plays on; Hurry and Finish skip the waiting.
 */
#include "ui/event_player.h"

#include <utility>

namespace lumo {

EventPlayer::EventPlayer(Hooks hooks, QObject* parent) : QObject(parent), hooks_(std::move(hooks)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        EndPause();
        Play();
    });
}

void EventPlayer::Pause(int ms, int glideMs) {
    queue_.push_back({ms, glideMs, {}});
    Schedule();
}

void EventPlayer::Then(std::function<void()> step) {
    // A negative length marks the item as a step; a pause of 0 is still a pause.
    queue_.push_back({-1, 0, std::move(step)});
    Schedule();
}

// Played from the event loop, never inside the call that queued: the caller finishes first.
void EventPlayer::Schedule() {
    if (pausing_ || scheduled_ || finishing_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A finish meanwhile has played it all already.
            if (!scheduled_) return;
            scheduled_ = false;
            Play();
        },
        Qt::QueuedConnection);
}

void EventPlayer::Play() {
    while (!queue_.empty() && !pausing_) {
        // Taken off the queue before it runs, because a step may queue more.
        Item item = std::move(queue_.front());
        queue_.pop_front();
        if (item.pauseMs < 0) {
            item.step();
            continue;
        }
        if (hurry_ || finishing_) {
            if (hooks_.pauseEnds) hooks_.pauseEnds();
            continue;
        }
        pausing_ = true;
        if (hooks_.pauseBegins) hooks_.pauseBegins(item.pauseMs, item.glideMs);
        timer_.start(item.pauseMs);
    }
    // A step that queued more has also scheduled another Play. Drained is left to that later call,
    // so it is told once.
    if (pausing_ || finishing_ || scheduled_) return;
    hurry_ = false;
    emit Drained();
}

void EventPlayer::EndPause() {
    if (!pausing_) return;
    pausing_ = false;
    timer_.stop();
    if (hooks_.pauseEnds) hooks_.pauseEnds();
}

void EventPlayer::Hurry() {
    if (!Playing()) return;
    hurry_ = true;
    if (pausing_) {
        EndPause();
        Schedule();
    }
}

void EventPlayer::Finish() {
    // Keeps Schedule from posting a new start while steps queue more; the loop in Play takes those
    // too.
    finishing_ = true;
    EndPause();
    Play();
    finishing_ = false;
    hurry_ = false;
    scheduled_ = false;  // the start promised before has nothing left to play
}

}  // namespace lumo
