#pragma once
// Precompiled Qt headers shared by every library built on the kit.
#ifdef __cplusplus
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <string>
#include <vector>
#include <memory>
#endif
