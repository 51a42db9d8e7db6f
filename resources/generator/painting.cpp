// Helpers shared by every kind of picture.

#include <QFileInfo>
#include <QFontDatabase>
#include <QSvgRenderer>

#include "resources/generator/generator.h"

namespace lumo::gen {

QImage NewImage(QSize nominal, int scale) {
    QImage image(nominal * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    return image;
}

void PreparePainter(QPainter& painter, int scale) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    // Multiplies into the painter's current transform, so call it once per painter. At scale 8 the
    // point (10, 10) lands on pixel (80, 80).
    painter.scale(scale, scale);
}

// A null package leaves the install hint out, as for our own art.
void LoadSvg(QSvgRenderer& renderer, const QString& path, const char* package) {
    const std::string where = path.toStdString();
    const std::string hint =
        package ? std::string("; install the Debian package ") + package : std::string();
    // Checked apart from loading, so the message tells a missing file from an unreadable one.
    if (!QFileInfo::exists(path)) throw GeneratorError("cannot find " + where + hint);
    if (!renderer.load(path) || !renderer.isValid())
        throw GeneratorError("cannot read " + where + " as an SVG picture" + hint);
}

Fonts LoadFonts(const Sources& sources) {
    auto add = [&](const char* file) {
        const QString path = sources.fonts + '/' + QString::fromLatin1(file);
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            throw GeneratorError("cannot load the font " + path.toStdString() +
                                 "; install the Debian package fonts-dejavu-core");
        return QFontDatabase::applicationFontFamilies(id).value(0);
    };
    Fonts fonts;
    fonts.sans = add("DejaVuSans.ttf");
    // The returned name is not needed: this face joins the DejaVu Sans family, where a bold
    // request for the sans font finds it.
    add("DejaVuSans-Bold.ttf");
    fonts.serif = add("DejaVuSerif-Bold.ttf");
    return fonts;
}

}  // namespace lumo::gen
