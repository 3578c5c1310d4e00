#pragma once

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QMap>
#include <QPen>
#include <QString>
#include <QStringList>

class QXmlStreamReader;

// How one style class of the static maps is drawn.
struct MapStyleClass
{
    explicit MapStyleClass(const QString& name = QString());

    QString name;
    QColor color;
    QPen pen;
    QBrush brush;
    QFont font;
    bool defined = true; // false for a stand-in made up for an undefined name
};

// The map style sheet: header texts and the classes keyed by name, read from
// and saved to an XML file (".mss").
class MapStyleSheet
{
    Q_DECLARE_TR_FUNCTIONS(MapStyleSheet)

public:
    MapStyleSheet() = default;
    // Reads the sheet; what was read before an error is kept.
    MapStyleSheet(const QString& path, QString* errorString);

    bool isValid() const { return valid; }
    bool isEmpty() const { return classes.isEmpty(); }
    bool contains(const QString& className) const { return classes.contains(className); }
    QStringList classNames() const { return classes.keys(); }
    // A copy of the class; a default, undefined class of that name when missing.
    MapStyleClass styleClass(const QString& className) const;
    // Enters the class under the name, replacing a class of that name whole.
    void setStyleClass(const QString& className, const MapStyleClass& styleClass)
    {
        classes.insert(className, styleClass);
    }
    // Removes the class of exactly that name; the number removed, 0 or 1.
    int removeStyleClass(const QString& className) { return int(classes.remove(className)); }
    // Writes the sheet, keeping the previous file as a copy with ".bak" appended.
    bool save(const QString& path, QString* errorString) const;

    QMap<QString, MapStyleClass> classes;
    QString name;
    QString title;
    QString description;
    QString author;
    QString version;
    QString comment;
    bool valid = false;

private:
    void readTopLevel(QXmlStreamReader& xml);
};
