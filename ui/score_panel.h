// The panel beside the felt that holds the score table. Open, it is as wide as the names and
// the scores need (never wider than the design's share of the window); folded, it is a slim
// strip with each seat's current score, and the felt takes the width. A button on its top bar
// folds and opens it.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QToolButton;

namespace lumo {

class ScoreGrid;

class ScorePanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kBarHeight = 20;   // the top bar with the button, at the design size
    static constexpr int kStripWidth = 44;  // the folded strip, at the design size
    // Open, never narrower than this at the design size, so that the log stays readable.
    static constexpr int kLeastWidth = 150;
    // The scale the panel is drawn at beside a table drawn at `tableScale`: on a large screen
    // the cards take the room.
    static double PanelScale(double tableScale);

    struct Standing {
        QString name;
        int score = 0;
        int letters = 0;
    };

    explicit ScorePanel(QWidget* parent = nullptr);

    ScoreGrid* Grid() const { return grid_; }
    // The move log under the scores: the lines of the game so far, the newest at the bottom.
    QListWidget* Log() const { return log_; }
    void ShowLog(const std::vector<std::string>& lines);
    QToolButton* FoldButton() const { return foldButton_; }
    // Where the folded strip reads each column's seat from.
    void SetStandings(std::function<Standing(int column)> standing) {
        standing_ = std::move(standing);
    }

    bool Folded() const { return folded_; }
    void SetFolded(bool folded);
    void SetScale(double tableScale);
    // The width the panel takes beside a table at a scale: open, what its content needs within
    // the design's share; folded, the strip.
    int WidthAt(double tableScale) const;

  signals:
    void FoldClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Arrange();
    void PaintStrip(QPainter& painter) const;

    ScoreGrid* grid_;
    QListWidget* log_;
    int logTop_ = 0;  // where the log's caption stands
    QToolButton* foldButton_;
    std::function<Standing(int)> standing_;
    bool folded_ = false;
    double scale_ = 1.0;
};

}  // namespace lumo
