#pragma once
// The account ledger ("razão mensal" / "extrato de contas"): every treasury
// movement of a period that touched an account, each in its Débito or
// Crédito column with the running balance, between the balance before the
// period and the balance at its end (before + debits − credits). One class
// for the four ledgers, by the view of the movements (ClassificacaoMovimento.h):
//
//   - TQrEmi_ExtratoConta: the net ledger of one bank account; the treasury
//     forms' "Extrato Bancário" and the reconciliation composite print it too;
//   - TQrEmi_ExtratoContaGrupo: the net ledger of several accounts, one group
//     per account starting on its own page numbered from 1;
//   - TQrEmi_ExtratoContaOrcamentario: commitment payments at their gross amount;
//   - TQrEmi_ExtratoContaExtra: an extra-budget account, withheld against paid.
//
// Rows: as consultaExtratoConta answers them, the ledger's account in
// CONTA_RAZAO (with DESCRICAO_CONTA and CONTA_CORRENTE).
#include "core/Currency.h"
#include "db/Database.h"
#include "report/PageFrame.h"
#include "report/RowSource.h"
#include "treasury/ClassificacaoMovimento.h"

#include <QDate>
#include <QList>
#include <map>
#include <memory>

namespace tavrin {

struct SelecaoExtratoConta {
    QList<int> contas; // one, or several for the grouped ledger
    QDate inicio, fim;
    VisaoRazao visao = VisaoRazao::Liquido;
    // The extra-budget ledger: the print scope's condition on CODCONTA, with its values.
    QString condicaoEscopo;
    db::Params parametrosEscopo;
};

// The ledger's movements: opening rows and manual entries never; the net
// ledgers without the retention rows; the extra-budget ledger the receipts
// and payments (RD 1 and 2, OE 2) whose counterpart is the account.
std::shared_ptr<report::MemoryRowSource> consultaExtratoConta(db::Database& banco, const SelecaoExtratoConta& s);
// The same rows read through a cursor as the layout walks them, for a ledger
// printed once: a year's movements are never held whole.
std::shared_ptr<const report::RowSource> cursorExtratoConta(db::Database& banco, const SelecaoExtratoConta& s);
struct ConsultaRazao {
    QString sql;
    db::Params params;
};
ConsultaRazao sqlConsultaExtratoConta(const SelecaoExtratoConta& s);

// The classified columns of a ledger row.
MovimentoCaixa movimentoDaLinha(const report::Row& r);

// The observation under the extra-budget ledger's final balance.
QString observacaoExtra(Currency saldoFinal);

class TQrEmi_ExtratoConta : public report::FramedReport {
public:
    // The net ledger of one account. `assinaturas`: ParametroRelatorio "1";
    // otherwise the caption "CONCILIAÇÃO DE SALDO BANCÁRIO".
    TQrEmi_ExtratoConta(const QString& titulo, const QString& linhaConta, Currency saldoAnterior,
                        bool comHistorico = false, bool assinaturas = true);

    // The balances before the period by account, for the grouped ledger.
    using Saldos = std::map<int, Currency>;

    Currency totalDebitos() const { return debitos_; }
    Currency totalCreditos() const { return creditos_; }
    Currency saldoFinal() const { return saldo_; }

protected:
    TQrEmi_ExtratoConta(VisaoRazao visao, bool grupo, const QString& titulo, const QString& linhaConta, Saldos saldos,
                        bool comHistorico, bool assinaturas);
    void reportStart() override;

private:
    void montarCabecalhoColunas(report::Band& b, double y);
    void montarDetalhe();
    void montarFechamento(report::Band& b, bool assinaturas);
    void iniciarConta(int conta);

    VisaoRazao visao_;
    bool grupo_;
    bool comHistorico_;
    Saldos saldos_;
    int conta_ = 0;
    Currency anterior_, debitos_, creditos_, saldo_;
};

class TQrEmi_ExtratoContaGrupo : public TQrEmi_ExtratoConta {
public:
    TQrEmi_ExtratoContaGrupo(const QString& titulo, Saldos saldos, bool comHistorico, bool assinaturas = true)
        : TQrEmi_ExtratoConta(VisaoRazao::Liquido, true, titulo, {}, std::move(saldos), comHistorico, assinaturas)
    {
        documentName = QStringLiteral("TQrEmi_ExtratoContaGrupo");
    }
};

class TQrEmi_ExtratoContaOrcamentario : public TQrEmi_ExtratoConta {
public:
    TQrEmi_ExtratoContaOrcamentario(const QString& titulo, const QString& linhaConta, int conta, Currency saldoAnterior)
        : TQrEmi_ExtratoConta(VisaoRazao::Orcamentario, false, titulo, linhaConta, {{conta, saldoAnterior}}, false,
                              true)
    {
        documentName = QStringLiteral("TQrEmi_ExtratoContaOrcamentario");
    }
};

class TQrEmi_ExtratoContaExtra : public TQrEmi_ExtratoConta {
public:
    TQrEmi_ExtratoContaExtra(const QString& titulo, const QString& linhaConta, int conta, Currency saldoAnterior,
                             bool comHistorico)
        : TQrEmi_ExtratoConta(VisaoRazao::Extra, false, titulo, linhaConta, {{conta, saldoAnterior}}, comHistorico,
                              true)
    {
        documentName = QStringLiteral("TQrEmi_ExtratoContaExtra");
    }
};

} // namespace tavrin
