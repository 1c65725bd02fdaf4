#pragma once
// SIAI 2020 annexes 04, 06, 11 and 12: the pension fund's revenue and
// expense (RREO Anexo IV, report 204), the primary result (Anexo VI, 205),
// education (Anexo VIII, 207) and health (Anexo XII, 208) copied line by
// line into the court's records. Each generator runs the report's 2020
// builder through the builders' table, reads the operator's rows and writes
// them in the SIAI frame; the record of a row is chosen by its line number
// from a table of ranges, so a line the tables do not know stops the run
// naming it instead of borrowing the layout of the line before.
//
//   GerarSIAI_Anexo04_RPPS_2020(banco, valores, arquivoAnexoSiai(pasta, "A04_", valores.periodo()));
#include "core/RecordLayout.h"
#include "exports/siai/Anexos03e07_2020.h"
#include "exports/siai/ValoresSiai.h"
#include "fiscal/anexos/EdicoesRREO.h"

#include <array>
#include <vector>

namespace tavrin {

// A record of the annexes: fields laid one after the other from position 1,
// blanks up to the sequence number, the ten-digit sequence last.
RecordLayout layoutSequencialSiai(const QString& nome, int comprimento, std::vector<CampoLargura> campos);

// A record layout for the rows whose line number lies in [de, ate].
struct FaixaLinhasSiai {
    int de, ate;
    RecordLayout layout;
};

// Annex 04's groups: the line ranges of both plans (1-60, and 101-152 up
// to 2019, 101-158 from 2020).
const std::vector<FaixaLinhasSiai>& faixasAnexo04(EdicaoRREO e);
// Annex 06's record types by line (1-86 in 2018, 1-88 in 2019, 1-89 in 2020).
const std::vector<FaixaLinhasSiai>& faixasAnexo06(EdicaoRREO e);
// The annex's frame in the edition (annex 12 changed in 2020).
MolduraAnexoSiai molduraSiai(EdicaoRREO e, const QString& codigo);
// The layout of the line's range; nullptr outside every range.
const RecordLayout* layoutDaLinhaSiai(const std::vector<FaixaLinhasSiai>& faixas, int linha);

// Annex 11: which of the education statement's rows (by REFERENCIA1) feed
// each file line, and how its ten amounts are taken from them.
enum class RegraLinhaA11 {
    Receita, // A1, A2, A3, A5 = VALOR02, 04, 06, 07 (summed over the rows)
    Despesa, // A1-A7 = VALOR01, 02, 03, 07, 04, 05, 06
    Valor07, // A3 = VALOR07
    Saldo,   // A3 = VALOR04, A8 = VALOR07
    Zeros,   // ten zeros
};
struct LinhaArquivoA11 {
    int linha;
    RegraLinhaA11 regra;
    std::vector<const char*> referencias;
};
// The lines of 2019 and 2020 (the same statement lines), any edition given.
const std::vector<LinhaArquivoA11>& linhasAnexo11(EdicaoRREO e);
// The court's line walk over the education rows, as 2018 is written: the
// rows in REFERENCIA1, SIT, TIPO order (plain character order), one per line,
// lines 4, 7, 10 and 14 of a revenue row summing four rows, line 11 passing
// over five rows and line 52 over two, lines 18 and 19 zero lines before
// the row they stop on, lines from 107 on VALOR04 and VALOR07 alone; the
// amounts by the TIPO of the line's last row, without sign.
std::vector<std::array<Currency, 10>> caminhoAnexo11(std::vector<LinhaRelatorioSiai> linhas);

// A row of annex 12 is written in its TIPO's block; the nine blocks.
struct BlocoAnexo12 {
    QString tipo; // "0001" ... "0009"
    RecordLayout layout;
};
const std::vector<BlocoAnexo12>& blocosAnexo12_2020();

// The operator's rows of a report in the builder's writing order
// (SEQUENCIA), with SIT; `tipo` non-empty keeps that TIPO alone.
std::vector<LinhaRelatorioSiai> lerLinhasSiai(db::Database& banco, int relatorio, const QString& cpf,
                                              const QString& tipo = {});

// The files from rows already built. FalhaArquivo, and no file, for a line
// outside the tables, a duplicated or out-of-order line or a statement row
// annex 11 needs and lacks.
void escreverAnexo04(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& linhas,
                     EdicaoRREO e);
void escreverAnexo06(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& linhas,
                     EdicaoRREO e);
void escreverAnexo11(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& linhas,
                     EdicaoRREO e);
// `porTipo`: the rows of each block, "0001" first.
void escreverAnexo12_2020(const QString& arquivo, const ValoresSiai& v,
                          const std::vector<std::vector<LinhaRelatorioSiai>>& porTipo);

// Builder, rows and file. Annex 11 then deletes the operator's report 207
// rows; annex 12 leaves the report 208 rows in place.
void GerarSIAI_Anexo04_RPPS_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo06_ResultadoPrimario_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo11_MDE_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo12_Saude_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);

// The 2018 and 2019 editions: the same records over the edition's builder.
void gerarAnexo04(db::Database& banco, const ValoresSiai& v, const QString& arquivo, EdicaoRREO e);
void gerarAnexo06(db::Database& banco, const ValoresSiai& v, const QString& arquivo, EdicaoRREO e);
void gerarAnexo11(db::Database& banco, const ValoresSiai& v, const QString& arquivo, EdicaoRREO e);
void gerarAnexo12(db::Database& banco, const ValoresSiai& v, const QString& arquivo, EdicaoRREO e);
// Annex 12 before 2020 from rows in the builder's order.
void escreverAnexo12_2019(const QString& arquivo, const ValoresSiai& v, const std::vector<LinhaRelatorioSiai>& linhas);

} // namespace tavrin
