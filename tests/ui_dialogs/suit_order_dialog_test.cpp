/*
 * Drives the suit dialog with simulated clicks and key presses and checks the suit number it
 * returns, where it opens and the size its pictures are asked for. Each test builds its own form
 * over StandInPictures, whose records show what names and sizes the form requested. A test that
 * shows the form gives WhenModal a callback first and calls Ask afterwards, because the callback
 * is what acts on the open dialog and ends it.
 */
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "dialog_test_support.h"
#include "ui/dialogs/help_context.h"
#include "ui/dialogs/on_screen.h"
#include "ui/dialogs/suit_order_dialog.h"

using namespace lumo;
using lumo::testing::StandInPictures;
using lumo::testing::WhenModal;

class SuitOrderDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // The title reads as a word of its own, with nothing before it or its mark.
    void TitleIsAWordWithItsMark() {
        StandInPictures pictures;
        SuitOrderDialog form(pictures.SizedSource());
        QCOMPARE(form.windowTitle(), QString("Хочу!"));
    }

    void ClosingUntouchedOrdersTheSuggestion_data() {
        QTest::addColumn<int>("suggestion");
        QTest::addColumn<QString>("how");
        // Twelve rows, from "suit 1 by button" to "suit 4 by escape": closing the window or
        // pressing Escape must give the same answer as the button.
        for (int suit = 1; suit <= 4; ++suit)
            for (const char* how : {"button", "close", "escape"})
                QTest::addRow("suit %d by %s", suit, how) << suit << QString(how);
    }
    void ClosingUntouchedOrdersTheSuggestion() {
        QFETCH(int, suggestion);
        QFETCH(QString, how);
        StandInPictures pictures;
        SuitOrderDialog form(pictures.SizedSource());
        WhenModal([how](QDialog* d) {
            auto& f = static_cast<SuitOrderDialog&>(*d);
            if (how == "button") QTest::mouseClick(f.OrderButton, Qt::LeftButton);
            if (how == "close") f.close();
            if (how == "escape") QTest::keyClick(&f, Qt::Key_Escape);
        });
        QCOMPARE(form.Ask(suggestion), suggestion);
        QVERIFY(form.isHidden());
    }

    // A table window dragged to the screen's corner: the dialog opens whole on the screen
    // anyway, its title whole too.
    void OpensWithinTheScreenWhereverTheWindowStands() {
        QWidget table;
        table.resize(792, 560);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The table's corner lands 100 pixels left of the screen's last column and 60 above its
        // last row, so most of its 792 by 560 hangs outside.
        table.move(area.right() - 100, area.bottom() - 60);
        table.show();
        StandInPictures pictures;
        SuitOrderDialog form(pictures.SizedSource(), &table);
        form.SetPlacement(QPoint(182, 216), 1.0);
        QVERIFY(form.width() >= TitleBarWidth(form.windowTitle()));
        QRect shown;
        WhenModal([&shown](QDialog* d) {
            // Measured while the dialog is still open, window frame included. Were the callback
            // not run, the rectangle would stay null, which contains() refuses, so the test would
            // fail then too.
            shown = d->frameGeometry();
            d->close();
        });
        form.Ask(1);
        QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(shown.x())
                                                      .arg(shown.y())
                                                      .arg(shown.width())
                                                      .arg(shown.height())));
    }

    void TheChoiceOfOneShowingIsNotRemembered() {
        StandInPictures pictures;
        SuitOrderDialog form(pictures.SizedSource());
        WhenModal([](QDialog* d) {
            auto& f = static_cast<SuitOrderDialog&>(*d);
            QVERIFY(f.SuitButton(2)->isChecked());
            QTest::mouseClick(f.SuitButton(4), Qt::LeftButton);
            QCOMPARE(f.ChosenSuit(), 4);
            QVERIFY(!f.SuitButton(2)->isChecked());
            QTest::mouseClick(f.OrderButton, Qt::LeftButton);
        });
        QCOMPARE(form.Ask(2), 4);
        // The same form is asked again with another suggestion; an answer of 4 here would mean the
        // earlier click had survived.
        WhenModal([](QDialog* d) { d->close(); });
        QCOMPARE(form.Ask(1), 1);
    }

    void ShowsTheFourSuitsAndNothingCheckedBeforeTheFirstShowing() {
        StandInPictures pictures;
        SuitOrderDialog form(pictures.SizedSource());
        QCOMPARE(pictures.asked, QStringList({"SUIT1", "SUIT2", "SUIT3", "SUIT4"}));
        // Suits count from 1, so 0 means that none is chosen.
        QCOMPARE(form.ChosenSuit(), 0);
    }

    // At a larger scale the suits are drawn anew for their size, never enlarged.
    void SuitPicturesAreDrawnForTheTablesScale() {
        StandInPictures pictures;
        SuitOrderDialog form(pictures.SizedSource());
        form.SetPlacement({0, 0}, 2.5);
        // Four requests come from the constructor and four more from SetPlacement, so the rescaled
        // ones sit at indexes 4 to 7, which is 3 + suit.
        QCOMPARE(pictures.sizes.size(), 8);
        for (int suit = 1; suit <= 4; ++suit) {
            const auto* image = form.findChild<QLabel*>(QString("Image%1").arg(suit));
            QCOMPARE(image->size(), QSize(50, 50));
            QCOMPARE(pictures.sizes[3 + suit], QSize(50, 50));
            // The label's size alone would also fit a stretched picture; the requested size and
            // the pixmap's own size rule that out.
            QCOMPARE(image->pixmap().size(), QSize(50, 50));
        }
    }
};

QTEST_MAIN(SuitOrderDialogTest)
#include "suit_order_dialog_test.moc"
