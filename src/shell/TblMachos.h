#pragma once
// "Tabla machos" of the Varios menu: the association's insemination rams in its modes, the
// farmer's numbered table otherwise (its file routines are in shell/TablaMac.h). Both windows
// are non-modal.

class QWidget;

void TBLMACHOS(QWidget* owner = nullptr);
