/*
 * Gives a panel two looks: the plain window colour behind its child controls, or the scrolling
 * text. SetActive switches between them and starts or stops the timer, whose ticks call Step to
 * advance offset_, and paintEvent turns offset_ into line positions. Both measure with LineHeight
 * and ScrollTop, so the wrap falls just where the drawn text runs out.
 */
#include "ui/dialogs/credits_panel.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "model/timings.h"

namespace lumo {

namespace {

QFont CreditsFont() {
    QFont font("Times New Roman");
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(15);
    return font;
}

}  // namespace

CreditsPanel::CreditsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("Credits");
    timer_.setInterval(kCreditsStepMs);
    connect(&timer_, &QTimer::timeout, this, &CreditsPanel::Step);
}

// Multiplies before dividing, as band / 63 alone would be 0 for all but the last band. Band 0
// gives the top colour exactly and band 63 the bottom one; the red of band 32 is 47 + 56 * 32 / 63
// = 75.
QColor CreditsPanel::GradientColour(int band) {
    const auto mix = [band](int top, int bottom) {
        return top + (bottom - top) * band / (kGradientSteps - 1);
    };
    return QColor(mix(kTopColour.red(), kBottomColour.red()),
                  mix(kTopColour.green(), kBottomColour.green()),
                  mix(kTopColour.blue(), kBottomColour.blue()));
}

void CreditsPanel::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active_) {
        hidden_.clear();
        // Only controls visible now are remembered, so one hidden beforehand stays hidden when the
        // credits end. The list holds plain pointers: these children must live until then.
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible()) continue;
            hidden_.push_back(child);
            child->hide();
        }
        offset_ = 0;
        timer_.start();
    } else {
        timer_.stop();
        for (QWidget* child : hidden_)
            child->show();
        hidden_.clear();
    }
    update();
}

int CreditsPanel::LineHeight() const {
    return QFontMetrics(CreditsFont()).height();
}

int CreditsPanel::ScrollTop() const {
    if (glyph_.isNull()) return 4;
    return 4 + static_cast<int>(glyph_.deviceIndependentSize().height()) + 4;
}

void CreditsPanel::Step() {
    // One pixel a step; when the last line has left the top, the first comes in at the bottom.
    const int travel = (height() - ScrollTop()) + LineHeight() * static_cast<int>(lines_.size());
    // At height 200, with no picture and ten lines of 18 pixels, travel is 196 + 180 = 376, so the
    // offset runs from 0 to 375.
    offset_ = offset_ + 1 >= travel ? 0 : offset_ + 1;
    update();
}

void CreditsPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!active_) {
        p.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    const int h = height();
    for (int band = 0; band < kGradientSteps; ++band) {
        // Each band ends where the next begins, so rounding leaves no gap: at height 100, band 0
        // is row 0 and band 1 is rows 1 and 2.
        const int top = h * band / kGradientSteps;
        const int bottom = h * (band + 1) / kGradientSteps;
        p.fillRect(QRect(0, top, width(), bottom - top), GradientColour(band));
    }
    if (!glyph_.isNull()) {
        const int glyphWidth = static_cast<int>(glyph_.deviceIndependentSize().width());
        p.drawPixmap((width() - glyphWidth) / 2, 4, glyph_);
    }
    const int scrollTop = ScrollTop();
    // The lines are drawn after the picture and would run over it without this clip.
    p.setClipRect(QRect(0, scrollTop, width(), h - scrollTop));
    p.setFont(CreditsFont());
    p.setPen(Qt::white);
    const int lineHeight = LineHeight();
    int y = h - offset_;
    for (const QString& line : lines_) {
        p.drawText(QRect(0, y, width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

void CreditsPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The panel does not switch itself; whoever receives the signal has to call SetActive.
    emit DblClick();
    event->accept();
}

}  // namespace lumo
