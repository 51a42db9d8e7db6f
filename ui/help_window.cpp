#include "ui/help_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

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
        case kHelpSuitOrder:
            return QStringLiteral("qrc:/help/suit.html");
        default:
            return {};
    }
}

QString HelpContentsPage() {
    return QStringLiteral("qrc:/help/index.html");
}

void MarkHelpContext(QWidget* widget, int context) { SetHelpContext(widget, context); }

int HelpContextFor(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const int context = HelpContextOf(const_cast<QWidget*>(w));
        if (context > 0) return context;
        // A window without a context of its own has no help, whoever owns it.
        if (w->isWindow()) break;
    }
    return 0;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("ЛУМО — справка"));
    resize(640, 560);
    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    auto* contents = new QPushButton(QStringLiteral("Содержание"), this);
    auto* back = new QPushButton(QStringLiteral("Назад"), this);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    connect(contents, &QPushButton::clicked, this, [this] { Open(HelpContentsPage()); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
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

void HelpWindow::Open(const QString& page) {
    browser_->setSource(QUrl(page));
    show();
    raise();
    activateWindow();
}

QString HelpWindow::CurrentPage() const {
    return browser_->source().toString();
}

}  // namespace lumo
