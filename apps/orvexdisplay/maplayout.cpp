/*
 * Keeps named transforms in a sorted map and carries them to and from an INI file. load() fills
 * the map and ends in setCurrentLayout(), which sets the name and emits the transform; save()
 * writes the map back and records the current layout by its position. The built-in view has a
 * member of its own, and currentTransform() falls back to it when the map does not hold the
 * current name.
 */
#include "maplayout.h"

#include <QDebug>
#include <QSettings>

namespace {

const QString defaultName = QStringLiteral("default");
const QString arrayKey = QStringLiteral("layouts");
const QString currentKey = QStringLiteral("defaultLayout");

// Metres to pixels of the built-in view.
constexpr double defaultScale = 0.00302231;

// Six numbers m11, m12, m21, m22, dx, dy; a field that is not a number is 0.
bool transformFromText(const QString& text, QTransform& transform)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 6)
        return false;
    double v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = parts[i].toDouble();
    // setMatrix() takes its nine values row by row; the third column stays 0, 0, 1 to keep the
    // transform affine, and dx and dy go into the third row.
    transform.setMatrix(v[0], v[1], 0, v[2], v[3], 0, v[4], v[5], 1);
    return true;
}

// The older form: every key under "layouts" is a layout, nested groups
// standing for names that contain "/".
void readOlderForm(QSettings& settings, const QString& prefix, QMap<QString, QTransform>& layouts)
{
    for (const QString& key : settings.childKeys()) {
        const QString name = prefix + key;
        QTransform transform;
        if (name != defaultName && transformFromText(settings.value(key).toString(), transform))
            layouts.insert(name, transform);
    }
    for (const QString& group : settings.childGroups()) {
        settings.beginGroup(group);
        readOlderForm(settings, prefix + group + u'/', layouts);
        settings.endGroup();
    }
}

} // namespace

MapLayout::MapLayout(QObject* parent)
    : QObject(parent), m_defaultViewTransform(defaultScale, 0, 0, defaultScale, -39274.0, 14645.2),
      m_currentName(defaultName)
{
}

QString MapLayout::transformText(const QTransform& t)
{
    // Six significant digits, not six decimals: 14645.2 stays whole, while 1234567.8 becomes
    // 1.23457e+06 and loses its last digits.
    const auto n = [](double v) { return QString::number(v, 'g', 6); };
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(n(t.m11()), n(t.m12()), n(t.m21()), n(t.m22()), n(t.dx()), n(t.dy()));
}

void MapLayout::load(const QString& path)
{
    m_layouts.clear();
    QSettings settings(path, QSettings::IniFormat);
    const QString wanted = settings.value(currentKey, defaultName).toString();

    QMap<QString, QString> positions; // "1", "2", ... to the names read there
    const int count = settings.beginReadArray(arrayKey);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        const QString name = settings.value(QStringLiteral("name")).toString();
        QTransform transform;
        if (name.isEmpty() || name == defaultName ||
            !transformFromText(settings.value(QStringLiteral("transform")).toString(), transform))
            continue;
        m_layouts.insert(name, transform);
        // Positions count the file's entries, skipped ones included: when entry 2 is rejected, the
        // next one is still "3".
        positions.insert(QString::number(i + 1), name);
    }
    settings.endArray();

    // The count is also 0 after a save() without layouts; the array's "size" key then turns up as
    // a name, but its text is one number, not six, so it adds nothing.
    if (count == 0) {
        settings.beginGroup(arrayKey);
        readOlderForm(settings, QString(), m_layouts);
        settings.endGroup();
    }

    // A position wins over a name: a layout called "2" is found by its name only if position 2
    // gave no layout. The older form leaves positions empty and so goes by name.
    if (positions.contains(wanted))
        setCurrentLayout(positions.value(wanted));
    else if (m_layouts.contains(wanted))
        setCurrentLayout(wanted);
    else
        setCurrentLayout(defaultName);
}

bool MapLayout::save(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    // Without this, entries beyond the new count and keys of the older form would stay in the
    // file.
    settings.remove(arrayKey);
    QStringList names = m_layouts.keys();
    names.removeAll(defaultName); // a dumped view may carry the built-in name
    int position = 0;
    int index = 0;
    settings.beginWriteArray(arrayKey, int(names.size()));
    for (auto it = m_layouts.cbegin(); it != m_layouts.cend(); ++it) {
        if (it.key() == defaultName)
            continue;
        settings.setArrayIndex(index++);
        settings.setValue(QStringLiteral("name"), it.key());
        settings.setValue(QStringLiteral("transform"), transformText(it.value()));
        // index has already been raised, so it is the 1-based position: with layouts A and B and B
        // current, 2 is written. If no entry matches, as after the current layout was removed,
        // position stays 0 and "default" is written.
        if (it.key() == m_currentName)
            position = index;
    }
    settings.endArray();
    settings.setValue(currentKey, position > 0 ? QString::number(position) : defaultName);
    // sync() forces the write now, so that status() can report its outcome.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool MapLayout::setCurrentLayout(const QString& layoutName)
{
    if (layoutName == defaultName) {
        m_currentName = defaultName;
        emit currentLayoutChanged(m_defaultViewTransform);
        return true;
    }
    const auto it = m_layouts.constFind(layoutName);
    if (it == m_layouts.cend())
        return false;
    m_currentName = layoutName;
    emit currentLayoutChanged(it.value());
    return true;
}

void MapLayout::saveLayout(const QString& name, const QTransform& transform, bool makeCurrent)
{
    if (name.isEmpty() || name == defaultName)
        return;
    // An existing entry is replaced; overwriting the current layout without makeCurrent changes
    // currentTransform() but emits nothing.
    m_layouts.insert(name, transform);
    if (makeCurrent)
        setCurrentLayout(name);
}

int MapLayout::removeLayout(const QString& name)
{
    return int(m_layouts.remove(name));
}

QStringList MapLayout::layoutNames() const
{
    return m_layouts.keys();
}

void MapLayout::initDefaultLayout(double x, double y)
{
    // For x = 1000000 and y = 2000000 the offsets are -3022.31 and 6044.62. No signal is emitted,
    // so listeners get the new view only when "default" is next selected.
    m_defaultViewTransform =
        QTransform(defaultScale, 0, 0, defaultScale, -defaultScale * x, defaultScale * y);
}

const QTransform& MapLayout::currentTransform() const
{
    const auto it = m_layouts.constFind(m_currentName);
    return it == m_layouts.cend() ? m_defaultViewTransform : it.value();
}

void MapLayout::dump(const QString& viewname)
{
    // Starts as the identity and stays so if no slot is connected; a direct slot has filled it by
    // the time the emit returns.
    QTransform matrix;
    emit saveViewport(matrix);
    qDebug() << "View" << viewname << "scale" << matrix.m11() << matrix.m22();
    m_layouts.insert(viewname, matrix);
}
