// The window's pace: what the table shows is queued here and played out by timers, an event at
// a time with the pauses between, so that the event loop stays the window's own — the menus, the
// dialogs and the close button stay live, and nothing waits inside a call. When the queue runs
// dry the player says so, and its owner decides what comes next.
#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

namespace lumo {

class EventPlayer : public QObject {
    Q_OBJECT

  public:
    struct Hooks {
        // A pause starts: `ms` long (0 as well), `glideMs` of it for a moving card.
        std::function<void(int ms, int glideMs)> pauseBegins;
        // The pause is over, by its timer or hurried (then without having begun).
        std::function<void()> pauseEnds;
    };

    explicit EventPlayer(Hooks hooks, QObject* parent = nullptr);

    // Queued at the end: a pause, or a step (drawing an event, playing a move), which may queue
    // more. Playing starts by itself from the event loop.
    void Pause(int ms, int glideMs);
    void Then(std::function<void()> step);

    // Whether anything is queued or a pause runs.
    bool Playing() const { return pausing_ || !queue_.empty() || scheduled_; }
    // The rest plays without its pauses, from the event loop: a stop or a close waits for it.
    void Hurry();
    bool Hurrying() const { return hurry_; }
    // The rest plays here and now, without its pauses (before a command of the menu changes the
    // table). Drained is not told.
    void Finish();

  signals:
    // The queue ran dry and no pause runs.
    void Drained();

  private:
    struct Item {
        int pauseMs = -1;  // >= 0: a pause
        int glideMs = 0;
        std::function<void()> step;
    };
    void Schedule();
    void Play();
    void EndPause();

    Hooks hooks_;
    std::deque<Item> queue_;
    QTimer timer_;
    bool pausing_ = false;
    bool scheduled_ = false;
    bool hurry_ = false;
    bool finishing_ = false;
};

}  // namespace lumo
