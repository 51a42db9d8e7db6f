#include "ui/dialogs/on_screen.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>

namespace lumo {

namespace {
// Beside the title: the window's icon, three buttons and the margins of the common desktops.
constexpr int kTitleBarExtra = 112;
}  // namespace

int TitleBarWidth(const QString& title) {
    // Title bars set their text bold, and often larger than the dialogs' own face.
    QFont face = QApplication::font();
    face.setBold(true);
    face.setPointSizeF(face.pointSizeF() * 1.1);
    return QFontMetrics(face).horizontalAdvance(title.trimmed()) + kTitleBarExtra;
}

void WidenForTitle(QMessageBox& box) {
    // A message box sizes itself to its text; a spacer across its grid keeps it wider.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

bool AskYesNo(QWidget* parent, const QString& question, bool noByDefault) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Подтверждение"), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    if (noByDefault) box.setDefaultButton(QMessageBox::No);
    WidenForTitle(box);
    return box.exec() == QMessageBox::Yes;
}

void KeepWithinScreen(QWidget* window) {
    const QWidget* owner = window->parentWidget() != nullptr ? window->parentWidget()->window()
                                                             : nullptr;
    // Before it is shown a window has no frame yet: its owner's stands in for it.
    QMargins frame;
    if (owner != nullptr) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    QRect outer = window->geometry().marginsAdded(frame);
    QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (screen == nullptr && owner != nullptr) screen = owner->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    outer.moveLeft(std::clamp(outer.left(), area.left(),
                              std::max(area.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::clamp(outer.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - outer.height())));
    window->move(outer.topLeft());
}

}  // namespace lumo
