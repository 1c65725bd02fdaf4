#pragma once
// A stand-in for the DCA workbook SICONFI generates, built with
// libxlsxwriter: the seven sheets in SICONFI's order, each row of the year's
// account maps labelled with its prefix in column A and holding a styled
// marker number in column B, the period's result on "DCA-Anexo I-HI" as a
// formula over its rows and a hidden sheet, the asset total on
// "DCA-Anexo I-AB" as a formula, one financeiro cell holding a formula,
// a defined name, data validation, and the calculation chain Excel writes.
#include "ZipTeste.h"

#include "exports/siconfi/MapasDCA.h"

#include <QString>
#include <algorithm>
#include <xlsxwriter.h>

namespace tavrin::test {

// What every mapped cell holds before the filling: a cell still holding it
// was not written.
inline constexpr double kMarcaDCA = 7777;
inline constexpr int kLinhaTotalAtivoDCA = 5;

// The rows of `contas` whose prefix begins with `classe`, first and last.
inline std::pair<int, int> faixaClasse(const std::vector<ContaDCA>& contas, char classe)
{
    int de = 0, ate = 0;
    for (const ContaDCA& c : contas)
        if (c.linha > 0 && c.prefixo.front() == QLatin1Char(classe)) {
            de = de == 0 ? c.linha : std::min(de, c.linha);
            ate = std::max(ate, c.linha);
        }
    return {de, ate};
}

inline std::string celulaB(int linha)
{
    return "B" + std::to_string(linha);
}

// `semFolha`: a sheet the workbook leaves out.
inline bool escreverPlanilhaDCA(const QString& caminho, const AnoDCA& ano, const QString& semFolha = QString())
{
    const bool comHI = semFolha != kFolhaDCA_HI;
    lxw_workbook* wb = workbook_new(caminho.toLocal8Bit().constData());
    if (!wb)
        return false;
    lxw_format* valor = workbook_add_format(wb);
    format_set_num_format(valor, "#,##0.00");
    format_set_border(valor, LXW_BORDER_THIN);
    lxw_format* total = workbook_add_format(wb);
    format_set_bold(total);
    format_set_num_format(total, "#,##0.00");

    const auto rotular = [&](lxw_worksheet* ws, const std::vector<ContaDCA>& contas) {
        worksheet_write_string(ws, 0, 0, "Exercício", nullptr);
        worksheet_write_number(ws, 0, 1, ano.ano, nullptr);
        for (const ContaDCA& c : contas)
            if (c.linha > 0) {
                worksheet_write_string(ws, lxw_row_t(c.linha - 1), 0, c.prefixo.toLatin1().constData(), nullptr);
                worksheet_write_number(ws, lxw_row_t(c.linha - 1), 1, kMarcaDCA, valor);
            }
    };
    int idHI = 0, idAB = 0, id = 0;
    for (const QString& nome : folhasDCA()) {
        if (nome == semFolha)
            continue;
        ++id;
        lxw_worksheet* ws = workbook_add_worksheet(wb, nome.toUtf8().constData());
        if (nome == kFolhaDCA_AB) {
            idAB = id;
            rotular(ws, ano.contasAB);
            for (const CelulaBlocoDCA& b : ano.bloco)
                worksheet_write_number(ws, lxw_row_t(b.linha - 1), 1, kMarcaDCA, valor);
            // The first financeiro cell holds a formula of the template.
            worksheet_write_formula_num(ws, lxw_row_t(ano.bloco.front().linha - 1), 1, "=1+1", valor, 2);
            const auto [de, ate] = faixaClasse(ano.contasAB, '1');
            const std::string soma = "=SUM(" + celulaB(de) + ":" + celulaB(ate) + ")";
            worksheet_write_formula(ws, kLinhaTotalAtivoDCA - 1, 1, soma.c_str(), total);
            lxw_data_validation v{};
            v.validate = LXW_VALIDATION_TYPE_DECIMAL;
            v.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
            v.minimum_number = -1e12;
            v.maximum_number = 1e12;
            worksheet_data_validation_range(ws, 24, 1, lxw_row_t(ate - 1), 1, &v);
        } else if (nome == kFolhaDCA_HI) {
            idHI = id;
            rotular(ws, ano.contasHI);
            // The period's result: the increases minus the decreases, plus
            // an adjustment kept on the hidden sheet.
            const auto [de3, ate3] = faixaClasse(ano.contasHI, '3');
            const auto [de4, ate4] = faixaClasse(ano.contasHI, '4');
            const std::string resultado = "=SUM(" + celulaB(de4) + ":" + celulaB(ate4) + ")-SUM(" + celulaB(de3) + ":" +
                                          celulaB(ate3) + ")+'Apoio DCA'!A1";
            worksheet_write_formula(ws, lxw_row_t(ano.linhaResultadoHI - 1), 1, resultado.c_str(), total);
        } else {
            worksheet_write_string(ws, 0, 0, "Anexo preenchido por outra rotina", nullptr);
        }
    }
    lxw_worksheet* apoio = workbook_add_worksheet(wb, "Apoio DCA");
    worksheet_write_number(apoio, 0, 0, 0.5, nullptr);
    worksheet_hide(apoio);
    workbook_define_name(wb, "TotalAtivo", ("='DCA-Anexo I-AB'!$B$" + std::to_string(kLinhaTotalAtivoDCA)).c_str());
    if (workbook_close(wb) != LXW_NO_ERROR)
        return false;
    std::vector<std::pair<int, std::string>> cadeia{{idAB, celulaB(kLinhaTotalAtivoDCA)},
                                                    {idAB, celulaB(ano.bloco.front().linha)}};
    if (comHI)
        cadeia.push_back({idHI, celulaB(ano.linhaResultadoHI)});
    return acrescentarCadeiaCalculo(caminho, cadeia);
}

} // namespace tavrin::test
