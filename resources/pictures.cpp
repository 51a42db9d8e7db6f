#include "resources/pictures.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

// The pictures are compiled into a static library, so nothing would pull their registration into
// the executable unless someone calls it by name.
static void RegisterPictureResources() {
    Q_INIT_RESOURCE(lumo_pictures);
}

namespace lumo {
namespace {

void EnsureRegistered() {
    static const bool registered = (RegisterPictureResources(), true);
    (void)registered;
}

// Names are capitals and digits; anything else (a suffix, a path) must not reach a file by chance.
bool IsPictureName(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

QString PathOf(const QString& name, bool doubled) {
    return QStringLiteral(":/pictures/") + name +
           (doubled ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace

const QPixmap& Pictures::Get(const QString& name, qreal devicePixelRatio) {
    const bool doubled = devicePixelRatio > 1.0;
    const QString key = doubled ? name + QStringLiteral("@2x") : name;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    EnsureRegistered();
    QPixmap pixmap;
    if (!IsPictureName(name) || !pixmap.load(PathOf(name, doubled), "PNG"))
        qFatal("No picture named \"%s\" among the embedded pictures", qUtf8Printable(name));
    pixmap.setDevicePixelRatio(doubled ? 2.0 : 1.0);
    return cache_.emplace(key, std::move(pixmap)).first->second;
}

bool Pictures::Exists(const QString& name) {
    EnsureRegistered();
    return IsPictureName(name) && QFile::exists(PathOf(name, false));
}

QStringList Pictures::Names() {
    EnsureRegistered();
    QStringList names;
    const QStringList files =
        QDir(QStringLiteral(":/pictures")).entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString& file : files) {
        if (file.endsWith(QStringLiteral("@2x.png"))) continue;
        names << file.chopped(4);
    }
    names.sort();
    return names;
}

QIcon ProgramIcon() {
    EnsureRegistered();
    QIcon icon;
    for (int size : kIconSizes)
        icon.addFile(QStringLiteral(":/icons/lumo_%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace lumo
