// Brings a card of the deck down to the shapes its drawing fills. The deck is drawn through a
// painter whose engine keeps every path with the colour and transform it was drawn with, instead
// of drawing it; a stroke is turned into the outline it covers here, once, rather than every
// time the game draws the card.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QSvgRenderer>
#include <string>

#include "resources/card_painting.h"
#include "resources/generator/generator.h"

namespace lumo::gen {
namespace {

// Finer than any pixel the game draws a card at (a deck unit is about a pixel at 5 times the
// design size).
constexpr double kCurveTolerance = 0.1;

class ShapeKeeper : public QPaintEngine {
  public:
    ShapeKeeper() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPath(const QPainterPath& path) override {
        const QPainter& p = *painter();
        if (p.hasClipping()) Refuse("a clipped shape");
        const QTransform transform = p.combinedTransform();
        const QBrush& brush = p.brush();
        if (brush.style() != Qt::NoBrush) {
            DeckShape shape;
            shape.color = Color(brush, p.opacity());
            shape.outline = transform.map(path);
            shapes_.push_back(std::move(shape));
        }
        const QPen& pen = p.pen();
        if (pen.style() == Qt::NoPen) return;
        if (pen.style() != Qt::SolidLine || pen.isCosmetic()) Refuse("a dashed or hairline stroke");
        QPainterPathStroker stroker(pen);
        stroker.setCurveThreshold(kCurveTolerance);
        DeckShape shape;
        shape.color = Color(pen.brush(), p.opacity());
        shape.outline = transform.map(stroker.createStroke(path));
        shapes_.push_back(std::move(shape));
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode == PolylineMode) {
            // An open line: stroked, never filled.
            QPainter& p = *painter();
            const QBrush brush = p.brush();
            p.setBrush(Qt::NoBrush);
            drawPath(path);
            p.setBrush(brush);
            return;
        }
        path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        drawPath(path);
    }

    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { Refuse("a bitmap"); }
    void drawTextItem(const QPointF&, const QTextItem&) override { Refuse("text"); }

    std::vector<DeckShape> Take() { return std::move(shapes_); }
    const std::string& Refusal() const { return refusal_; }

  private:
    static QRgb Color(const QBrush& brush, double opacity) {
        QColor color = brush.color();
        color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
        return color.rgba();
    }
    void Refuse(const char* what) {
        if (refusal_.empty()) refusal_ = what;
    }

    std::vector<DeckShape> shapes_;
    std::string refusal_;
};

class ShapeDevice : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &keeper_; }
    ShapeKeeper& Keeper() { return keeper_; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight:
            case PdmWidthMM:
            case PdmHeightMM:
                return 100000;
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 72;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    mutable ShapeKeeper keeper_;
};

}  // namespace

DeckCard RecordDeckCard(QSvgRenderer& deck, const QString& element) {
    const QRectF bounds = deck.boundsOnElement(element);
    ShapeDevice device;
    {
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing);
        deck.render(&painter, element, QRectF(QPointF(0, 0), bounds.size()));
    }
    if (!device.Keeper().Refusal().empty())
        throw GeneratorError("the card \"" + element.toStdString() + "\" of the deck has " +
                             device.Keeper().Refusal() + ", which the game cannot draw");
    return DeckCard{bounds.size(), device.Keeper().Take()};
}

}  // namespace lumo::gen
