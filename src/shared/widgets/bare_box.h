#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// A column or row laid out on `holder` (none: a layout to nest) with no margins of its
// own, its items `spacing` apart: the box a block of a page is built in, the page
// giving the room around it.
QVBoxLayout* bareColumn(QWidget* holder, int spacing);
QHBoxLayout* bareRow(QWidget* holder, int spacing);
