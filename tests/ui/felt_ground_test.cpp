// The cloth under the cards is drawn once for the felt's size and copied where the felt is
// exposed, looking just as when it was drawn afresh; it is let go on a resize and when hidden.
#include <QLabel>
#include <QPainter>
#include <QtTest>
#include <cstdlib>

#include "ui/felt_surface.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

// A colour the cloth never has, so that a part left unpainted shows.
constexpr QRgb kUnpainted = 0xffff00ff;

QImage Blank(QSize size, qreal ratio) {
    QImage image(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kUnpainted);
    return image;
}

// The largest difference of a colour channel over the device pixels wholly inside `rect`.
int LargestStep(const QImage& a, const QImage& b, const QRect& rect, qreal ratio) {
    const QRect inside(QPoint(static_cast<int>(std::ceil(rect.left() * ratio)),
                              static_cast<int>(std::ceil(rect.top() * ratio))),
                       QPoint(static_cast<int>(std::floor((rect.right() + 1) * ratio)) - 1,
                              static_cast<int>(std::floor((rect.bottom() + 1) * ratio)) - 1));
    int largest = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            if (pa == kUnpainted || pb == kUnpainted) return 255;
            largest =
                std::max({largest, std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                          std::abs(qBlue(pa) - qBlue(pb))});
        }
    }
    return largest;
}

FeltSurface* FeltOf(TableWindow& window) {
    return qobject_cast<FeltSurface*>(window.Felt());
}

void PaintNow() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

class FeltGroundTest : public QObject {
    Q_OBJECT
  private slots:
    void CopyLooksAsDrawnAfresh_data();
    void CopyLooksAsDrawnAfresh();
    void WeaveMadeOncePerRatio();
    void HeldAcrossRepaintsLetGoOnResizeAndHide();
};

void FeltGroundTest::CopyLooksAsDrawnAfresh_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("exposed");
    const QSize large(1920, 1040);
    QTest::newRow("whole") << large << 1.0 << QRect(QPoint(0, 0), large);
    QTest::newRow("middle") << large << 1.0 << QRect(700, 300, 170, 240);
    QTest::newRow("corner") << large << 1.0 << QRect(1800, 950, 120, 90);
    QTest::newRow("odd place") << large << 1.0 << QRect(333, 77, 129, 131);
    QTest::newRow("ratio 2") << QSize(800, 600) << 2.0 << QRect(101, 203, 150, 90);
    QTest::newRow("ratio 1.5") << QSize(800, 600) << 1.5 << QRect(51, 33, 201, 117);
}

void FeltGroundTest::CopyLooksAsDrawnAfresh() {
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(QRect, exposed);
    FeltGround ground;
    QImage copied = Blank(size, ratio);
    {
        // Held from an earlier paint of another part, as during a glide.
        QImage earlier = Blank(size, ratio);
        QPainter first(&earlier);
        ground.Paint(first, QRect(0, 0, 10, 10), size, ratio);
        QPainter painter(&copied);
        ground.Paint(painter, exposed, size, ratio);
    }
    QImage drawn = Blank(size, ratio);
    {
        QPainter painter(&drawn);
        FeltSurface::PaintGround(painter, exposed, size, ratio);
    }
    QVERIFY(!ground.Held().isNull());
    QCOMPARE_LE(LargestStep(copied, drawn, exposed, ratio), 1);
    // Nothing is painted outside what was exposed.
    const QRect outside(qRound((exposed.right() + 2) * ratio), 0, 1, 1);
    if (outside.left() < copied.width()) QCOMPARE(copied.pixel(outside.topLeft()), kUnpainted);
}

void FeltGroundTest::WeaveMadeOncePerRatio() {
    for (const qreal ratio : {1.0, 1.25, 2.0}) {
        const QPixmap tile = FeltSurface::Weave(ratio);
        QCOMPARE(tile.devicePixelRatio(), ratio);
        // The same pixels, not a copy made again (both are held, so no memory is reused).
        const QPixmap again = FeltSurface::Weave(ratio);
        QCOMPARE(again.toImage().constBits(), tile.toImage().constBits());
    }
    const QPixmap one = FeltSurface::Weave(1.0);
    const QPixmap two = FeltSurface::Weave(2.0);
    QVERIFY(one.toImage().constBits() != two.toImage().constBits());
}

void FeltGroundTest::HeldAcrossRepaintsLetGoOnResizeAndHide() {
    const auto window = OpenTable(3, {{}, {0, 0}, {0, 0}});
    PaintNow();
    FeltSurface* felt = FeltOf(*window);
    QVERIFY(felt != nullptr);
    const qreal ratio = felt->devicePixelRatioF();
    auto pixelsOf = [ratio](QSize size) {
        return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
    };
    QCOMPARE(felt->Ground().Held().size(), pixelsOf(felt->size()));
    const qint64 held = felt->Ground().Held().cacheKey();

    felt->repaint(QRect(40, 40, 60, 80));
    felt->repaint(felt->rect());
    QCOMPARE(felt->Ground().Held().cacheKey(), held);

    const QSize before = felt->size();
    window->resize(window->size() + QSize(120, 90));
    PaintNow();
    QVERIFY(felt->size() != before);
    QCOMPARE(felt->Ground().Held().size(), pixelsOf(felt->size()));

    window->hide();
    PaintNow();
    QVERIFY(felt->Ground().Held().isNull());
}

QTEST_MAIN(FeltGroundTest)
#include "felt_ground_test.moc"
