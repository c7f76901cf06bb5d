/*
 * Declares the covering test forms, each a TFrmTest that overrides Test, and the menu entry
 * functions that open them. TFrmCubTestOvejasDeBaja also overrides Listado. It keeps its findings
 * in aFilas so that, when printing to a spreadsheet, Listado can rebuild the lines from those rows
 * after Test has run.
 */
#pragma once
// The covering tests (Cubriciones > Test de cubriciones): the covering table against the
// registers, the leavings and the lambings.
#include "checks/FrmTest.h"

class TFrmCubTestNoInscritas : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestNoInscritas(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

class TFrmCubTestMachosNoInscritos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestMachosNoInscritos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

class TFrmCubTestMachosCubiertos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestMachosCubiertos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

class TFrmCubTestDuplicadas : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestDuplicadas(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

class TFrmCubTestAnimalesVendidos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestAnimalesVendidos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

class TFrmCubTestMachosDeBaja : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestMachosDeBaja(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

class TFrmCubTestOvejasDeBaja : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestOvejasDeBaja(QWidget* parent = nullptr);
    // The report goes to the spreadsheet file: dates as dates, the mark in a column of its own.
    bool lFileExcel = false;
    // One finding: the ewe, a covering date after her leaving, and where that leaving date came
    // from, as bajaDe reports it.
    struct Fila {
        QString cOveja;
        xbase::Date dFecha;
        int nFuente = 1; // 1 leavings, 2 non-registered ewes, 3 a treatment
    };
    // Filled and sorted by ewe and date in Test, then read again by Listado for the spreadsheet
    // layout.
    std::vector<Fila> aFilas;

protected:
    bool Test() override;
    void Listado(ZtPrnEngine& prn) override;
};

class TFrmCubTestPadres : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestPadres(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

// Each menu entry opens its test form, as defined in TestCubriciones.cpp.
void MNUCUBTESTNOINSCRITAS(QWidget* parent = nullptr);
void MNUCUBTESTMACHOSNOINSCRITOS(QWidget* parent = nullptr);
void MNUCUBTESTMACHOSCUBIERTOS(QWidget* parent = nullptr);
void MNUCUBTESTDUPLICADAS(QWidget* parent = nullptr);
void MNUCUBTESTANIMALESVENDIDOS(QWidget* parent = nullptr);
void MNUCUBTESTMACHOSDEBAJA(QWidget* parent = nullptr);
void MNUCUBTESTOVEJASDEBAJA(QWidget* parent = nullptr);
void MNUCUBTESTPADRES(QWidget* parent = nullptr);
