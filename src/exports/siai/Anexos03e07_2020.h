#pragma once
// SIAI 2020 annexes 03 and 07: the current net revenue (RREO Anexo III,
// report 203) and the restos a pagar by power (RREO Anexo VII, report 206)
// copied into the court's records. Each generator runs the report's 2020
// builder for the operator, reads the rows it wrote and writes the file in
// the SIAI frame (MolduraSiai.h); the writers alone take the rows, so a
// test or a benchmark gives them rows of its own.
//
//   GerarSIAI_Anexo03_RCL_2020(banco, valores, arquivoAnexoSiai(pasta, "A03_", valores.periodo()));
#include "core/RecordLayout.h"
#include "exports/siai/ValoresSiai.h"
#include "fiscal/anexos/EdicoesRREO.h"

#include <array>
#include <vector>

namespace tavrin {

// One row of tbRel_Contabil as the annexes read it.
struct LinhaRelatorioSiai {
    QString tipo, referencia1, desc1;
    QString sit;                      // the statement's line number, where the reader takes it
    std::array<Currency, 12> valor{}; // VALOR01 to VALOR12
    Currency total02;                 // the updated forecast (report 203)
};

// Annex 03: thirteen records per row, the twelve months of the window and
// the forecast ("PA" and the bimester); amounts without sign.
// clang-format off
inline const RecordLayout kRegistroA03_2020{QStringLiteral("SIAI A03_ registro 1"), 190, {
    // field                      start width kind          source
    {QStringLiteral("TipoRegistro"),   1,   2, Kind::Text,   constant(QStringLiteral("1"))},
    {QStringLiteral("Linha"),          3,   4, Kind::Code,   column(QStringLiteral("TIPO"))},
    {QStringLiteral("Mes"),            7,   6, Kind::Code,   column(QStringLiteral("MES"))},
    {QStringLiteral("Brancos1"),      13,  13, Kind::Text,   constant({})},
    {QStringLiteral("Valor"),         26,  14, Kind::Money,  column(QStringLiteral("VALOR"))},
    {QStringLiteral("Brancos2"),      40, 141, Kind::Text,   constant({})},
    {QStringLiteral("Sequencia"),    181,  10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

// Annex 07: one record per power and the total; in both groups the
// cancelled amount comes before the paid one, so the not-processed group
// takes VALOR10 before VALOR09.
// clang-format off
inline const RecordLayout kRegistroA07_2020{QStringLiteral("SIAI A07_ registro 1"), 418, {
    // field                                    start width kind          source
    {QStringLiteral("TipoRegistro"),                 1,   2, Kind::Text,   constant(QStringLiteral("1"))},
    {QStringLiteral("Ordem"),                        3,   1, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
    {QStringLiteral("Branco"),                       4,   1, Kind::Text,   constant({})},
    {QStringLiteral("NumeroLinha"),                  5,  14, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
    {QStringLiteral("Descricao"),                   19,  50, Kind::Text,   column(QStringLiteral("DESC1"))},
    {QStringLiteral("ProcInscritosAnteriores"),     69,  14, Kind::Money,  column(QStringLiteral("VALOR01"))},
    {QStringLiteral("ProcInscritos3112"),           83,  14, Kind::Money,  column(QStringLiteral("VALOR02"))},
    {QStringLiteral("ProcCancelados"),              97,  14, Kind::Money,  column(QStringLiteral("VALOR03"))},
    {QStringLiteral("ProcPagos"),                  111,  14, Kind::Money,  column(QStringLiteral("VALOR04"))},
    {QStringLiteral("ProcSaldo"),                  125,  14, Kind::Money,  column(QStringLiteral("VALOR05"))},
    {QStringLiteral("NaoProcInscritosAnteriores"), 139,  14, Kind::Money,  column(QStringLiteral("VALOR06"))},
    {QStringLiteral("NaoProcInscritos3112"),       153,  14, Kind::Money,  column(QStringLiteral("VALOR07"))},
    {QStringLiteral("NaoProcLiquidados"),          167,  14, Kind::Money,  column(QStringLiteral("VALOR08"))},
    {QStringLiteral("NaoProcCancelados"),          181,  14, Kind::Money,  column(QStringLiteral("VALOR10"))},
    {QStringLiteral("NaoProcPagos"),               195,  14, Kind::Money,  column(QStringLiteral("VALOR09"))},
    {QStringLiteral("NaoProcSaldo"),               209,  14, Kind::Money,  column(QStringLiteral("VALOR11"))},
    {QStringLiteral("SaldoTotal"),                 223,  14, Kind::Money,  column(QStringLiteral("SALDO"))},
    {QStringLiteral("Brancos"),                    237, 172, Kind::Text,   constant({})},
    {QStringLiteral("Sequencia"),                  409,  10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

// The operator's rows of the report: 203 in SEQUENCIA order, 206 in REFERENCIA1 order.
std::vector<LinhaRelatorioSiai> lerLinhasRelatorioSiai(db::Database& banco, int relatorio, const QString& cpf);

// The files from rows already built; `meses` are the window's MMAAAA keys.
// `totaisRCL` (2018 and 2019) adds thirteen signed records of line "3",
// the current net revenue: line I with the deductions of line II.
void escreverAnexo03_2020(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& linhas,
                          const std::array<QString, 12>& meses, bool totaisRCL = false);
void escreverAnexo07_2020(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& linhas);

// Builder, rows and file.
void GerarSIAI_Anexo03_RCL_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo07_RestosPagar_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
// Any edition: 2018 and 2019 write the same records over their builders,
// annex 03 with the totals.
void gerarAnexo03(db::Database& banco, const ValoresSiai& v, const QString& arquivo, EdicaoRREO e);
void gerarAnexo07(db::Database& banco, const ValoresSiai& v, const QString& arquivo, EdicaoRREO e);

} // namespace tavrin
