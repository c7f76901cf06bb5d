#pragma once
// The treatment tests (Listados > Tratamientos): repeated treatments, treatments after the
// leaving, female treatments given to males and animals in more than one flock.
#include "checks/FrmTest.h"

class TFrmLstTratTestDuplicados : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstTratTestDuplicados(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

class TFrmLstTratTestDeBaja : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstTratTestDeBaja(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

class TFrmLstTratTestMachos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstTratTestMachos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

class TFrmLstTratTestAnimalesVendidos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstTratTestAnimalesVendidos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTTRATTESTDUPLICADOS(QWidget* parent = nullptr);
void MNULSTTRATTESTDEBAJA(QWidget* parent = nullptr);
void MNULSTTRATTESTMACHOS(QWidget* parent = nullptr);
void MNULSTTRATTESTANIMALESVENDIDOS(QWidget* parent = nullptr);
