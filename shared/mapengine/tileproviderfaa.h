/*
 * Declares a provider whose zoom range depends on the selected chart, while the image format is
 * fixed. The chart is kept as a plain int, so values outside the enumeration can be stored and are
 * resolved when they are looked up.
 */
#pragma once

#include "tileprovider.h"

// The FAA aeronautical charts, published as ArcGIS tile services.
class TileProviderFaa : public TileProvider
{
    Q_OBJECT

public:
    // The values index the chart tables directly, so a new chart needs its row at the same
    // position in each of them.
    enum Chart : int
    {
        VfrSectional = 0,
        VfrTerminal = 1,
        IfrAreaLow = 2,
        IfrHigh = 3
    };

    TileProviderFaa(Projector* projector, QObject* parent = nullptr);

    static QString chartToString(int chart);
    static Chart chartFromString(const QString& text);
    // The ArcGIS service of a chart, such as "VFR_Sectional".
    static QString chartServiceName(int chart);

    Service service() const override { return Faa; }
    QString imageFormat() const override { return QStringLiteral("JPG"); }
    QPixmap logo() const override;
    QString attribution() const override;
    // Follows the current chart, so a limit read before setChart may no longer hold after it.
    quint8 minZoom() const override;
    quint8 maxZoom() const override;
    qint8 zoomOffset() const override { return 0; }
    QString offlineTilePath(const TileIndex& tile) const override;
    QUrl tileUrl(const TileIndex& tile) const override;
    void prepareRequest(QNetworkRequest& request) override;

    int chart() const { return m_chart; }
    void setChart(int chart);

private:
    int m_chart = VfrSectional;
};
