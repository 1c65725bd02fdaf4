#pragma once
// Revenue, expense and availability by resource source for the managing
// units chosen: every active fonte of the current fonte version gets a line
// (zeros included). One grouped read per figure, by fonte.
//
// "RECEITAS E DESPESAS POR FONTE": VL_REC_PREV (a) revenue forecast,
// VL_REC_ARREC (b) collected, VL_DESP_PREV (c) expense forecast, VL_EMP (d)
// committed, VL_LIQ (e) liquidated, VL_PAGO (f) paid, VL_ARREC_PG (b − f),
// VL_EXERC_ANT (g) opening balance of the bank accounts, VL_SALDO (b − f + g).
//
// "DISPONIBILIDADE POR DESTINAÇÃO DE RECURSOS (DDR)": VL_SD_INICIAL (a)
// opening balance of the availability accounts, VL_REC_ARREC (b), VL_RP (c)
// restos a pagar inscribed net of cancellations, VL_EMP (d), VL_TRANSF (e)
// transfers received − given, VL_AJUSTE (f) adjustment entries, VL_SALDO (g)
// = a + b − c − d + e + f.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>

namespace tavrin {

// The two reports carry titles of their own, so each writes its own file.
inline const QString kTituloReceitaDespesaFonte = QStringLiteral("RECEITAS E DESPESAS POR FONTE");
inline const QString kTituloDDR = QStringLiteral("DISPONIBILIDADE POR DESTINAÇÃO DE RECURSOS (DDR)");

struct SelecaoReceitaDespesaFonte {
    QString competencia; // MMAAAA
    QStringList unidadesGestoras;
    QString versaoFonte;
};

// "COMPETÊNCIA: 12/2021 - UG 201001, 201003"
QString subtituloReceitaDespesaFonte(const SelecaoReceitaDespesaFonte& s);

std::shared_ptr<report::MemoryRowSource> consultaReceitaDespesaFonte(db::Database& banco,
                                                                     const SelecaoReceitaDespesaFonte& s);
std::shared_ptr<report::MemoryRowSource> consultaDDR(db::Database& banco, const SelecaoReceitaDespesaFonte& s);
// The largest read: the commitments of the units with their movements, by fonte.
ConsultaRelatorio sqlConsultaReceitaDespesaFonte(const SelecaoReceitaDespesaFonte& s);

// A line per fonte: CODIGO, DESCR and the figures in the columns named, with their column totals.
class TabelaFonte : public report::FramedReport {
public:
    struct Coluna {
        QString campo;
        QStringList cabecalho;
    };
    explicit TabelaFonte(std::vector<Coluna> colunas);
    const std::vector<Currency>& totalGeral() const { return impresso_; }

private:
    void reportStart() override;
    std::vector<Coluna> colunas_;
    std::vector<Currency> totais_, impresso_;
};

class TQr_Rel_Receita_Despesa_Fonte : public TabelaFonte {
public:
    TQr_Rel_Receita_Despesa_Fonte();
};

class TQr_Rel_DDR_Fonte : public TabelaFonte {
public:
    TQr_Rel_DDR_Fonte();
};

} // namespace tavrin
