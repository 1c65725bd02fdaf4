#pragma once
// The values one RREO annex hands to another during an emission: the
// current net revenue and its adjusted values for the limits and the
// summary, the Anexo II totals for its percentages, the results, restos a
// pagar, pension, education and health figures for the simplified summary.
//
// A builder returns its own group; the emission session keeps the whole
// set, replaces a group when its builder has written its rows, and starts
// from zero whenever the year database or the work unit changes, so a
// figure of another entity never reaches this one's summary.
//
//   ValoresRREO& v = sessaoRREO().valores();           // zeroed on a change of entity
//   v.anexoIII = GerarAnexoIII(banco, contexto, edicao, inicio).valores;
#include "core/Currency.h"

#include <QString>
#include <array>
#include <map>

namespace tavrin {

struct ValoresAnexoII {
    Currency TotalAnexoII_ColunaB; // committed up to the bimester, line III
    Currency TotalAnexoII_ColunaD; // liquidated up to the bimester, line III
};

struct ValoresAnexoIII {
    Currency ReceitaCorrenteLiquida;
    Currency EmendasIndividuais;
    Currency RCLAjustadaEndividamento;
    Currency EmendasBancada;
    Currency RCLAjustadaPessoal;
    std::array<QString, 12> MesesJanelaRCL; // MMAAAA, the oldest first
};

struct ValoresAnexoIV {
    Currency ReceitasPrevidenciariasPlanoPrevidenciario, DespesasEmpenhadasPlanoPrevidenciario,
        DespesasLiquidadasPlanoPrevidenciario;
    Currency ReceitasPrevidenciariasPlanoFinanceiro, DespesasEmpenhadasPlanoFinanceiro,
        DespesasLiquidadasPlanoFinanceiro;
};

struct ValoresAnexoVI {
    Currency ResultadoNominalAnexoVI;
    Currency ResultadoPrimarioAnexoVI;
    QString DataFinalPeriodo; // dd/mm/aaaa, the last day of the bimester (2020 on)
};

// Restos a pagar of one power (executive: PODER other than "1"; legislative: "1").
struct RestosPagarPoder {
    Currency ProcessadosInscritos, ProcessadosCancelados, ProcessadosPagos, ProcessadosSaldo;
    Currency NaoProcessadosInscritos, NaoProcessadosCancelados, NaoProcessadosPagos, NaoProcessadosSaldo;
};

struct ValoresAnexoVII {
    RestosPagarPoder Executivo;
    RestosPagarPoder Legislativo;
};

struct ValoresAnexoVIII {
    Currency TotalMDELimiteAnexoVIII, PercentualMDEAnexoVIII;
    Currency ValorFUNDEB60AnexoVIII, PercentualFUNDEB60AnexoVIII;
    Currency ValorComplementacaoUniaoFUNDEB, BaseComplementacaoUniaoFUNDEB;
    // The three FUNDEB indicators of the 2021 edition, amount and percentage each.
    std::array<Currency, 6> ValorMDEAnexoVIII_2021;
};

struct ValoresAnexoXII {
    Currency TotalASPSAnexoXII;
    Currency PercentualASPSAnexoXII;
};

struct ValoresRREO {
    ValoresAnexoII anexoII;
    ValoresAnexoIII anexoIII;
    ValoresAnexoIV anexoIV;
    ValoresAnexoVI anexoVI;
    ValoresAnexoVII anexoVII;
    ValoresAnexoVIII anexoVIII;
    ValoresAnexoXII anexoXII;
    // The period each group was computed for, by the report code of its
    // builder (kRelatorioAnexoII ... kRelatorioAnexoXII): the competência
    // and the bimester and twelve-month ends of the parameters. A group
    // without an entry was never computed for this entity.
    std::map<int, QString> periodos;
};

struct ContextoAnexo;

// The period a run computes for: competência, BM_FIM and AN_FIM.
QString periodoDosValores(const ContextoAnexo& c);

// The values of the emissions of the open entity.
class SessaoEmissaoRREO {
public:
    // The values of the open year database and work unit: another one than
    // the last call's starts them from zero.
    ValoresRREO& valores();
    // The emission form opens: the education and health values go back to
    // zero (the six 2021 indicators stay).
    void aoAbrirEmissao();
    // Just before the Anexo II builder runs.
    void antesDoAnexoII();
    void zerar();
    // The builder of the report code has left its group for the run's
    // period (the annex table records every run of its builders).
    void registrar(int relatorio, const ContextoAnexo& c);
    // The group of the report code holds values of the run's period.
    bool doPeriodo(int relatorio, const ContextoAnexo& c);

private:
    QString entidade_;
    ValoresRREO valores_;
};

SessaoEmissaoRREO& sessaoRREO();

} // namespace tavrin
