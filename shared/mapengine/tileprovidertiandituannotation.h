#pragma once

#include "tileprovidertianditu.h"

// The Map World annotation layer (names and borders) laid over a Map World layer.
class TileProviderTiandituAnnotation : public TileProviderTianditu
{
    Q_OBJECT

public:
    TileProviderTiandituAnnotation(Projector* projector, QObject* parent = nullptr);

    // "cia", "cva" or "cta" for the imagery, vector and terrain layers.
    static QString annotationLayerCode(int layer);

    Service service() const override { return TiandituAnnotation; }
    QString imageFormat() const override { return QStringLiteral("PNG"); }

protected:
    QString layerCode() const override;
};
