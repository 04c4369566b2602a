#include "route_utility/route_map_view.h"

#include <QPainter>

namespace {
constexpr int least_width_px = 320;
constexpr int least_height_px = 300;
}  // namespace

RouteMapView::RouteMapView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RouteMap"));
    setMinimumSize(least_width_px, least_height_px);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

MapScene RouteMapView::scene() const { return map_scene(route_card()); }

QSize RouteMapView::sizeHint() const { return {least_width_px + 100, least_height_px + 100}; }

void RouteMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_route_map(painter, scene(), QRectF(rect()));
}
