#include "ui/help_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/dialogs/help_context.h"

namespace lumo {

QString HelpPageOf(int context) {
    switch (context) {
        case kHelpTable:
            return QStringLiteral("qrc:/help/table.html");
        case kHelpPlayers:
            return QStringLiteral("qrc:/help/players.html");
        case kHelpParameters:
            return QStringLiteral("qrc:/help/parameters.html");
        case kHelpStatistics:
            return QStringLiteral("qrc:/help/statistics.html");
        case kHelpSuitOrder:
            return QStringLiteral("qrc:/help/suit.html");
        case kHelpNetwork:
            return QStringLiteral("qrc:/help/network.html");
        default:
            return {};
    }
}

QString HelpContentsPage() {
    return QStringLiteral("qrc:/help/index.html");
}

QString HelpRulesPage() {
    return QStringLiteral("qrc:/help/rules.html");
}

void MarkHelpContext(QWidget* widget, int context) {
    SetHelpContext(widget, context);
}

int HelpContextFor(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const int context = HelpContextOf(const_cast<QWidget*>(w));
        if (context > 0) return context;
        // A window without a context of its own has no help, whoever owns it.
        if (w->isWindow()) break;
    }
    return 0;
}

QString HelpStyleSheet(const QPalette& palette) {
    if (palette.color(QPalette::Base).lightnessF() >= 0.5)
        return QStringLiteral("h1 { color: #006400; } th { background: #67b4b4; }");
    return QStringLiteral(
        "h1 { color: #8fd88f; } th { background: #1f4f4f; } a { color: #9cc4ff; }");
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("ЛУМО — справка"));
    resize(640, 560);
    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    FollowPalette();
    auto* contents = new QPushButton(QStringLiteral("Содержание"), this);
    auto* back = new QPushButton(QStringLiteral("Назад"), this);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    connect(contents, &QPushButton::clicked, this, [this] { Open(HelpContentsPage()); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A window of reading closes as the desktop's own do, whatever inside it has the focus.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    back->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
}

// Beside the game's main window when the screen has room for it there, the right side first;
// else at the screen's right edge, over the score table rather than the cards. Never off the
// screen: a screen too small for the whole window gets a smaller one.
QRect HelpPlace(const QRect& table, const QRect& screen, QSize size) {
    size = size.boundedTo(screen.size());
    QRect place(QPoint(), size);
    if (screen.right() - table.right() >= size.width())
        place.moveLeft(table.right() + 1);
    else if (table.left() - screen.left() >= size.width())
        place.moveRight(table.left() - 1);
    else
        place.moveRight(screen.right());
    place.moveTop(std::clamp(table.top(), screen.top(), screen.bottom() + 1 - size.height()));
    return place;
}

void HelpWindow::PlaceBeside(const QWidget* table) {
    const QScreen* screen = table->screen();
    if (screen == nullptr) return;
    // The frame's sizes as far as the window system tells them; before the first show the table
    // window's frame stands in for them.
    auto frameOf = [](const QWidget* w) {
        return QMargins(w->geometry().left() - w->frameGeometry().left(),
                        w->geometry().top() - w->frameGeometry().top(),
                        w->frameGeometry().right() - w->geometry().right(),
                        w->frameGeometry().bottom() - w->geometry().bottom());
    };
    const QMargins frame = frameOf(this).isNull() ? frameOf(table) : frameOf(this);
    const QRect outer =
        HelpPlace(table->frameGeometry(), screen->availableGeometry(), size().grownBy(frame));
    setGeometry(outer.marginsRemoved(frame));
}

void HelpWindow::Open(const QString& page) {
    browser_->setSource(QUrl(page));
    if (!isVisible()) {
        const QWidget* table = parentWidget();
        while (table != nullptr && table->parentWidget() != nullptr)
            table = table->parentWidget();
        if (table != nullptr) PlaceBeside(table);
    }
    show();
    raise();
    activateWindow();
}

// A page keeps the style it was laid out with, so a page in view is laid out anew.
void HelpWindow::FollowPalette() {
    browser_->document()->setDefaultStyleSheet(HelpStyleSheet(browser_->palette()));
    if (!browser_->source().isEmpty()) browser_->reload();
}

void HelpWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) FollowPalette();
}

QString HelpWindow::CurrentPage() const {
    return browser_->source().toString();
}

}  // namespace lumo
