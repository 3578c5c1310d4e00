#pragma once

#include <QMap>
#include <QObject>
#include <QTransform>

// The named views of the map (affine transforms from the map plane to the
// screen) kept in the "layout" settings file, and the built-in view "default"
// centred on the configured display centre, which is never written.
class MapLayout : public QObject
{
    Q_OBJECT
public:
    explicit MapLayout(QObject* parent = nullptr);

    // Replaces the layouts with those of the file and selects the one it
    // names; emits currentLayoutChanged once.
    void load(const QString& path);
    // Writes the layouts and the current layout's position; false when the
    // file could not be written.
    bool save(const QString& path);

    // Stores a view under a name ("default" and empty names are ignored) and
    // optionally makes it current.
    void saveLayout(const QString& name, const QTransform& transform, bool makeCurrent);
    // Removes a saved layout; the current name is left as it is.
    int removeLayout(const QString& name);
    // Saved layouts, sorted; "default" is never among them.
    QStringList layoutNames() const;
    QString currentLayout() const { return m_currentName; }
    // The built-in view for the display centre projected to (x, y) metres.
    void initDefaultLayout(double x, double y);
    const QTransform& currentTransform() const;
    const QTransform& defaultTransform() const { return m_defaultViewTransform; }

    // The text form of a transform: six numbers, six significant digits.
    static QString transformText(const QTransform& transform);

public slots:
    // Selects a layout and emits its view; false, with nothing emitted, for
    // a name that is neither "default" nor saved.
    bool setCurrentLayout(const QString& layoutName);
    // Asks the canvas for its view and keeps it in memory under the name.
    void dump(const QString& viewname);

signals:
    // Filled by the canvas through a direct connection.
    void saveViewport(QTransform& matrix);
    void currentLayoutChanged(QTransform transform);

private:
    QTransform m_defaultViewTransform;
    QString m_currentName;
    QMap<QString, QTransform> m_layouts;
};
