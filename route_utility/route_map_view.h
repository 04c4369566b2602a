// The map pane of the main window: the route card drawn as it stands, redrawn whenever the
// window shows a change of the card.
#pragma once

#include <QWidget>

#include "route_utility/route_map.h"

class RouteMapView : public QWidget {
    Q_OBJECT

public:
    explicit RouteMapView(QWidget* parent = nullptr);
    // What the pane shows now (the card of the running utility).
    MapScene scene() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
