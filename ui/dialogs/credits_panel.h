// The about box's hidden credits: while active the panel hides its controls, fills itself with a
// blue-green gradient, keeps the title picture at its top and scrolls the credit lines upward
// below it, over and over, until it is double-clicked again.
#pragma once

#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace lumo {

class CreditsPanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kGradientSteps = 64;
    static inline const QColor kTopColour{47, 106, 117};
    static inline const QColor kBottomColour{103, 180, 180};

    explicit CreditsPanel(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines) { lines_ = lines; }
    const QStringList& Lines() const { return lines_; }
    void SetGlyph(const QPixmap& glyph) { glyph_ = glyph; }
    bool Active() const { return active_; }
    void SetActive(bool active);
    int ScrollOffset() const { return offset_; }

    // The colour of gradient band i of 64, top to bottom.
    static QColor GradientColour(int band);

  signals:
    void DblClick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void Step();
    int LineHeight() const;
    int ScrollTop() const;

    QStringList lines_;
    QPixmap glyph_;
    QTimer timer_;
    bool active_ = false;
    int offset_ = 0;
    std::vector<QWidget*> hidden_;
};

}  // namespace lumo
