#pragma once
// The legal-limits report ("Limites Legais"): seven one-page statements,
// each with its chart, for the active competência.
//
//   01 budget execution       direct sums over receipts and commitments
//   02 tax revenue collected   education statement rows (207, TIPO "0001")
//   03 current net revenue     current net revenue rows (203)
//   04 FUNDEB                  education statement rows (207)
//   05 MDE minimum             education statement rows (207)
//   06 ASPS minimum            health statement rows (208)
//   07 personnel expense       the RGF Anexo I print with its steps
//
// Before a statement is built the year's builder of its rows runs (none for
// a year without an edition: the operator's rows of an earlier run are
// read). Statements 01 to 06 are one layout class fed by a table of lines
// (QuadroLimite); every value is the builders' own, set on every run, a
// missing row printing "0,00" and counting as zero. The chart amounts are
// handed over in SlotsGraficoLimites.
//
//   EmissaoLimites e(BancoAno());
//   e.modo = 3; e.pasta = pasta;                 // PDF
//   e.desenharGrafico = report::renderChart;     // forms only
//   e.emitir(3);                                 // "Receita Corrente Líquida_062021.pdf"
#include "core/Currency.h"
#include "fiscal/emissao/EmissaoReoRgf.h"
#include "report/Chart.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tavrin {

inline const QString kCaptionLimitesLegais = QStringLiteral("Limites Legais");

// The report is for operators of level 1 only (the ribbon and the form check it).
inline bool nivelLimitesLegais(int nivel)
{
    return nivel == 1;
}

// The statements by number (1..7): caption of the choice and title.
struct DemonstrativoLimite {
    int numero;
    QString legenda;
    QString titulo;
};
const std::vector<DemonstrativoLimite>& demonstrativosLimites();

// The amounts the statement hands to its chart. The five values are zeroed
// at the start of every run; the four percentages are written by the 2021
// FUNDEB statement only and kept between runs.
struct SlotsGraficoLimites {
    Currency ValorGrafico1, ValorGrafico2, ValorGrafico3, ValorGrafico4, ValorGrafico5;
    Currency PercentualGrafico1, PercentualGrafico2, PercentualGrafico3, PercentualGrafico4;
};

// A colour given as a Windows colour value (decimal, blue-green-red order).
QColor corWindows(int bgr);

// One printed line: its caption and one text per value column.
struct LinhaQuadroLimite {
    QString legenda;
    QStringList valores;
    bool negrito = false;
    bool destaque = false; // shaded behind, as the total lines
};

// A block of lines under a heading and column headings.
struct BlocoQuadro {
    QString titulo;
    QStringList colunas;
    std::vector<LinhaQuadroLimite> linhas;
    QString rotulo; // a caption at the strip's left, before the title ("" none)
};

// The title and subtitle print above the picture (the picture has none).
struct GraficoQuadro {
    QString titulo, subtitulo;
    report::ChartSpec desenho;
};

// What one of statements 01 to 06 prints.
struct QuadroLimite {
    QString classe; // the layout's own name ("ppReport01" .. "ppReport06", "ppReport4_11ed")
    QString titulo;
    std::vector<BlocoQuadro> blocos;
    QStringList notas; // after the lines
    std::vector<GraficoQuadro> graficos;
};

// The operator's rows of one annex statement, found by REFERENCIA1 or
// SEQUENCIA; a missing row reads zero.
class LinhasAnexoLimite {
public:
    explicit LinhasAnexoLimite(std::shared_ptr<const report::RowSource> linhas);
    bool tem(const QString& referencia) const;
    bool tem(int sequencia) const;
    Currency valor(const QString& referencia, const QString& campo) const;
    Currency valor(int sequencia, const QString& campo) const;
    const report::RowSource& linhas() const { return *linhas_; }

private:
    int achar(const QString& referencia) const;
    int achar(int sequencia) const;
    std::shared_ptr<const report::RowSource> linhas_;
};

// The statements' contents (competência MMAAAA; the chart amounts are written as
// the statement tells).
QuadroLimite quadroExecucaoOrcamentaria(db::Database& banco, const QString& competencia, SlotsGraficoLimites& s);
QuadroLimite quadroReceitaImpostos(const LinhasAnexoLimite& l, const QString& competencia, SlotsGraficoLimites& s);
QuadroLimite quadroReceitaCorrenteLiquida(const LinhasAnexoLimite& l, const QString& competencia,
                                          SlotsGraficoLimites& s);
QuadroLimite quadroFundeb(const LinhasAnexoLimite& l, const QString& competencia, SlotsGraficoLimites& s);
QuadroLimite quadroMde(const LinhasAnexoLimite& l, const QString& competencia, SlotsGraficoLimites& s);
QuadroLimite quadroSaude(const LinhasAnexoLimite& l, const QString& competencia, SlotsGraficoLimites& s);

// Statement 02's rows by edition: the tax-revenue total and the FPM parcels
// left out of the health base (2021: one joined line, `fpm2` 0), and the
// columns the edition's education statement writes them in: the forecast
// in VALOR04 and its percentage in VALOR07 up to 2020; from 2021 the
// forecast in VALOR03 and no percentage (`percentual` empty: the collected
// amount's share of the forecast, as the earlier editions write it). The
// collected amount is VALOR06 in every edition.
struct LinhasReceitaImpostos {
    int total, fpm1, fpm2;
    QString previsao, percentual;
};
LinhasReceitaImpostos linhasReceitaImpostos(const QString& ano);

// Draws a chart into a picture (report::renderChart in the program).
using DesenhoGrafico = std::function<QImage(const report::ChartSpec&, QSize)>;

// The print of statements 01 to 06: A4 portrait, margins 6,35 mm, the
// common header and footer note, the blocks, the notes and the charts.
class TQr_LimitesLegais : public report::FramedReport {
public:
    explicit TQr_LimitesLegais(const QuadroLimite& quadro, const QString& competencia,
                               const DesenhoGrafico& desenhar = {});
    static constexpr double kMargem = 6.35;

private:
    QuadroLimite quadro_;
};

// A run of the form: `modo` 1 preview, 2 printer, 3 PDF.
class EmissaoLimites {
public:
    explicit EmissaoLimites(db::Database& banco, TabelasReoRgf tabelas = tabelasEmissaoReoRgf());

    int modo = 1;
    QString pasta; // PastaPDFLimites
    bool imprimirDataHora = false;
    DesenhoGrafico desenharGrafico;
    // Sends a laid-out report; `arquivo` is the PDF path in mode 3. Unset:
    // the PDF is written and nothing else is sent.
    std::function<void(report::Report&, const QString& arquivo)> saida;
    // Yes to the trajectory question (statement 07): the trajectory form.
    std::function<void()> trajetoria;

    // Runs the statement (1..7). The five chart values go back to zero first.
    void emitir(int numero);

    SlotsGraficoLimites valoresGrafico;
    // What the last run sent.
    std::vector<SaidaReoRgf> saidas;
    // The contents of the last statement 01-06 printed.
    QuadroLimite ultimoQuadro;

private:
    void construir(int relatorio);
    std::shared_ptr<report::MemoryRowSource> linhas(const QString& sql);
    void enviar(report::Report& r, const QString& titulo, const QString& classe);
    void emitirPessoal();

    db::Database& banco_;
    TabelasReoRgf tabelas_;
};

} // namespace tavrin
