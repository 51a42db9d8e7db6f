// Helpers for the dialog tests: stand-in pictures that remember what was asked of them, and a
// way to act inside a modal dialog once its event loop runs.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "ui/dialogs/picture_source.h"

namespace lumo::testing {

struct StandInPictures {
    QStringList asked;

    PictureSource Source() {
        return [this](const QString& name) {
            asked << name;
            QPixmap pixmap(name == "ABOUT" ? QSize(164, 44) : QSize(20, 20));
            pixmap.fill(QColor::fromHsv(static_cast<int>(qHash(name) % 360), 160, 200));
            return pixmap;
        };
    }
    QList<QSize> sizes;  // of the pictures asked for at a size
    SizedPictureSource SizedSource() {
        return [this](const QString& name, QSize logical) {
            asked << name;
            sizes << logical;
            QPixmap pixmap(logical);
            pixmap.fill(QColor::fromHsv(static_cast<int>(qHash(name) % 360), 160, 200));
            return pixmap;
        };
    }
    QString Last() const { return asked.isEmpty() ? QString() : asked.back(); }
};

// Runs `act` on the modal dialog as soon as the dialog's own event loop is running.
inline void WhenModal(std::function<void(QDialog*)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr) act(dialog);
    });
}

}  // namespace lumo::testing
