// Plain drawn pictures for the table while the real picture library is not in the tree yet.
#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace lumo {

// Draws each picture by name on first request and keeps it, so later calls for the same name and
// pixel ratio return the stored pixmap. Draw picks the size and colours from how the name begins
// or ends, and writes the name across the picture. Get returns a reference into cache_, which a
// later insertion may move, so copy the pixmap to keep it.
class Pictures {
  public:
    const QPixmap& Get(const QString& name, qreal devicePixelRatio = 1.0) {
        const QString key = name + QString::number(devicePixelRatio);
        auto it = cache_.find(key);
        if (it == cache_.end()) it = cache_.insert(key, Draw(name, devicePixelRatio));
        return *it;
    }
    static bool Exists(const QString&) { return true; }

  private:
    static QPixmap Draw(const QString& name, qreal ratio) {
        QSize size(71, 96);
        if (name.startsWith("ASK")) size = {33, 33};
        if (name == "YOURMOVE") size = {49, 49};
        if (name.startsWith("LET")) size = {45, 20};
        // With a ratio of 2 an ASK picture has 66 by 66 pixels, while the drawing below still
        // counts in 33 by 33.
        QPixmap pixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::white);
        QPainter p(&pixmap);
        QColor fill = Qt::white;
        if (name.startsWith('B')) fill = name.endsWith('2') ? QColor(120, 120, 150) : Qt::blue;
        if (name == "YOURMOVE") fill = QColor(0, 160, 0);
        p.fillRect(QRect(QPoint(), size), fill);
        p.setPen(name.startsWith("LET") ? Qt::red : Qt::black);
        p.drawRect(QRect(QPoint(), size).adjusted(0, 0, -1, -1));
        p.drawText(QRect(QPoint(), size), Qt::AlignCenter, name);
        return pixmap;
    }
    QHash<QString, QPixmap> cache_;
};

inline QIcon ProgramIcon() {
    return {};
}

}  // namespace lumo
