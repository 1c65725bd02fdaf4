#pragma once
// The day-by-day run of a generated exercise: commitments planned for the
// year are made in date order against the free balance of their
// appropriations, and each step schedules the next one of its road
// (liquidation, payment with retentions, reversals, annulment), together
// with revenue receipts, transfers, the paying over of retentions, deposits,
// decrees, reallocations and the restos a pagar of the year before. Each
// step checks the same balances the entry forms check, against the running
// state kept here, before it writes its rows. Internal to the generator.
#include "GeradorAno.h"
#include "Insercao.h"
#include "ModeloAno.h"
#include "Sorteio.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace tavrin::gerador {

class ExecucaoAno {
public:
    ExecucaoAno(ModeloAno& m, Sorteio& s, db::Database& banco, db::Transaction& t, ResumoGeracao& r,
                const Progresso& progresso);
    ~ExecucaoAno();

    void executar(int movimentos);
    const std::map<std::pair<QString, QString>, Currency>& arrecadadoPorReceitaFonte() const { return arrecadado_; }

private:
    enum class Tipo {
        Empenhar,
        Liquidar,
        EstornarLiquidacao,
        Pagar,
        EstornarPagamento,
        Anular,
        Receber,
        EstornarReceita,
        Repassar,
        Recolher,
        Depositar,
        DevolverDeposito,
        Decretar,
        Remanejar,
        LiquidarResto,
        PagarResto,
        CancelarResto
    };
    struct Evento {
        Tipo tipo;
        int alvo = 0; // commitment, plan, restos or account index, as the kind needs
        Currency valor;
        int aux = 0, aux2 = 0, aux3 = 0;
    };
    struct Plano {
        QDate data;
        int dotacao = 0, credor = 0;
        Currency valor;
        char tipo = '1'; // 1 ordinário, 2 estimativo, 3 global
        int parcelas = 1;
        bool anular = false, estornarLiq = false, estornarPag = false, naoLiquidar = false;
        char meta = '7'; // TPMETA: '1' the Covid actions the annexes leave out
        // Registries the commitment names (-1: none).
        int licitacao = -1, obra = -1, bem = -1, convenio = -1, divida = -1;
    };
    // The employer's contributions of each payroll planned, on the
    // patronal appropriation of its action and fonte.
    void planejarPatronal();
    // What the bound resources of education (111, 112, 113, and the VAAT's
    // 118 and 119) and of health (211) spend, sized on the base the
    // constitutional minimums are measured on, and the revenue each collects
    // (ExecucaoVinculadas.cpp).
    void planejarVinculadas();
    // What a fonte collects for each real its law gives it: the FUNDEB takes a
    // fifth of the transfers among its codes (kept aside at a quarter while
    // the deduction is not yet booked) and the other deductions up to a tenth
    // of the ISS and of the investment yields, and the fonte still pays its law.
    double receitaBrutaPorLei(const QString& fonte) const;
    // An appropriation of the chamber's ordinary resources.
    bool daCamara(const Dotacao& d) const;
    // The chamber's plans, its payroll's and its other spending's, and the
    // rest of the ordinary budget's.
    struct PlanosDaCamara {
        Currency folha, outras, resto;
    };
    PlanosDaCamara planosDaCamara() const;
    // Scales the chamber's payroll plans (summed in `c`) to `folha` and its
    // others to `outras`, each plan at least a cent a parcel.
    void escalarCamara(const PlanosDaCamara& c, Currency folha, Currency outras);
    // Sizes a whole city's chamber on the rest of its ordinary budget.
    void dimensionarCamara();
    // Cuts the chamber's plans to what its twelfths may be.
    void limitarCamara();
    void limitarFolhaDaCamara();
    void limitarFolhaDoExecutivo();
    void ligarCadastros(Plano& p, const Dotacao& d, bool licitada);
    // A Paraíba entity's commitment of 100.000,00 or more of consumables,
    // services, works or equipment names its procurement (pedeLicitacao):
    // the plans that would make one get it, registered with the year's.
    void licitarGrandesCompras();

    struct Empenho {
        int nemp = 0, dotacao = 0, credor = 0, grupo = 0;
        QDate data;
        char tipo = '1';
        Currency valor, anulado, liquidado, estornadoLiq, pago;
        int parcelaLiq = 0, parcelaPag = 0;
        bool estornarLiq = false, estornarPag = false;
        Currency liquidoAPagar() const { return liquidado - estornadoLiq - pago; }
    };

    struct Liquidacao {
        int codigo = 0, parcela = 0, empenho = 0;
        Currency valor;
        QString numeroNf;
        QDate dataNf;
    };

    struct Resto {
        int nemp = 0, dotacao = 0, credor = 0, grupo = 0;
        Currency processado, naoProcessado, liquidadoAPagar; // open balances
        int parcelas = 0;                                    // paid so far: the next is the one after
    };

    // One tbCaixa row; columns left empty stay null.
    struct Caixa {
        int codigo = 0, chave = 0, conta = 0, tpLancamento = 1, rd = 0, oe = 0, id = 0;
        QString codReceita, fornecedor, dc, doc, historico, retencao = QStringLiteral("N"), cheque, tpPago, complemento;
        int ftExercicio = 1;                 // 1 the exercise's resources, 2 the previous one's
        db::Value atributoDeb, atributoCred; // financial or permanent side of an opening row
        QDate data, dataNf;
        Currency valor;
        db::Value vlEmp, parcela, nemp, nempRp, anoRp, vlPgRpp, vlPgRpnp, tipoLanRec, estornoId, numeroNf,
            competenciaRef;
        db::Value vibInss, vibIrrf, vibRpps; // SEFIP and DIRF bases of a service payment, in percent
        db::Value anoRefExtra;               // an extra-budget expense's year of retention
    };

    void planejar(int movimentos);
    void planejarTesouraria(int movimentos); // receipts, transfers, monthly steps
    void agendar(QDate d, const Evento& e);
    void rodarDia(const QDate& dia);
    void aplicar(const Evento& e);

    // The creditor a commitment names: the entity is the órgão's own unit,
    // but for the employer's contributions, owed to the regime of its staff.
    const Credor& credorDoEmpenho(int credor, const Dotacao& d) const;
    // The employer's contributions of an appropriation go to the city's own
    // pension fund, where the year has one, but for the chamber's and the
    // bound resources' staff (elected and hired), who are of the general
    // regime (the INSS).
    bool regimeProprio(const Dotacao& d) const;
    void empenhar(const Plano& p);
    void liquidar(Empenho& e, Currency valor);
    void estornarLiquidacao(Empenho& e, int liquidacao, Currency valor);
    void pagar(Empenho& e, Currency bruto, int liquidacao);
    void estornarPagamento(Empenho& e, int id, int parcela, Currency bruto, int liquidacao);
    void anular(Empenho& e, Currency valor);
    // A receipt of revenue code `receita` in its own fonte, or (fonte > 0) in
    // fontesReceita_[fonte - 1].
    void receber(int receita, Currency valor, bool estornar, int fonte = 0);
    // Writes a receipt of `rc` today into its revenue account and the bank
    // of its fonte.
    Caixa arrecadar(const Receita& rc, int contaReceita, Currency valor);
    void estornarReceita(int id, int codigo, int receita, Currency valor, int fonte = 0);
    // The fonte a receipt event (aux2) collects in.
    const QString& fonteDoRecebimento(int receita, int fonte) const;
    // The monthly share of work group `grupo`: the executive's grant from
    // its ordinary bank, the unit's receipt into its own.
    void repassar(int grupo, Currency valor, int mes);
    // A unit living on the executive's twelfths gets the ordinary credit a
    // decree gives it with its twelfths still to pass.
    void repassarCredito(const Dotacao& d, Currency valor);
    // The twelfths still to pass of the months up to the next one, which
    // the executive's ordinary cash of the year keeps for them.
    Currency duodecimosReservados() const;
    void recolher(int mes);
    void depositar(Currency valor, int credor);
    void devolverDeposito(Currency valor, int credor, int mesDoDeposito);
    void decretar(bool forcar);
    void remanejar(bool forcar);
    void abrirRestos(int quantos);
    void gravarResto(const Resto& r, const QDate& data, Currency valor, Currency liquidado, Currency pago);
    void liquidarResto(Resto& r, Currency valor);
    void gravarLiquidacaoResto(Resto& r, Currency valor, Sorteio& s);
    // With `reter`, the payment withholds the service's ISS (and a firm's
    // IRRF) in rows of their own, as the restos payment form writes them.
    void pagarResto(Resto& r, Currency valor, bool processado, Sorteio& s, bool reter = false);
    // Drawn from `s`, apart from the year's draw, after the year's run: a
    // few receipts of the city's dívida ativa, of its fines and of its
    // interest, and a resto a pagar of the debt's service liquidated and
    // paid.
    void cobrarDividaAtiva(Sorteio& s);
    void liquidarRestoDaDivida(Sorteio& s);
    // A processed resto a pagar of a firm's service paid with its
    // withholdings (gross above net), and a commitment of the debt's
    // principal naming its debt, liquidated and then partly reversed: both
    // after the year's run, from `s`.
    void pagarRestoComRetencoes(Sorteio& s);
    void estornarLiquidacaoDaDivida(Sorteio& s);
    void cancelarResto(Resto& r, Currency valor, bool processado);
    // The opening balance of each bank account and fonte, drawn and numbered
    // first; written by gravarSaldosIniciais once the year's restos a pagar
    // are known, each balance covering the restos inscribed on its bank (the
    // previous year left the cash for them).
    void saldosIniciais();
    void gravarSaldosIniciais();
    // The previous exercise's cash of a bank of `fonte` whose work group's
    // law gives the fonte `lei` this year: the FUNDEB's within what its law
    // lets be carried, the other bound resources' a few percent of the year.
    Currency saldoAnterior(const QString& fonte, Currency lei);

    void gravarCaixa(const Caixa& c);
    void ligarReceitaConta(int conta, const QString& receita, const QString& ug);
    QString historico(const QString& texto) const;
    void progresso();

    ModeloAno& m_;
    Sorteio& s_;
    db::Database& banco_;
    db::Transaction& t_;
    ResumoGeracao& r_;
    Progresso progresso_;
    QDate hoje_;
    std::vector<std::vector<Evento>> agenda_;
    std::vector<Plano> planos_;
    std::vector<Empenho> empenhos_;
    std::vector<Liquidacao> liquidacoes_;
    std::vector<Resto> restos_;
    std::map<int, int> proximoEmpenho_, proximaAnulacao_; // work group -> next number
    // appropriation -> the days and amounts of its commitments' annulments, so
    // that a late commitment can see what was not yet freed on its own day
    std::map<int, std::vector<std::pair<QDate, Currency>>> anulacoesPorDotacao_;
    int codigoCaixa_ = 0, idCaixa_ = 0, idInicial_ = 0, codigoLiquidacao_ = 0, codigoEstornoLiq_ = 0,
        codigoRemanejamento_ = 0;
    int decretos_ = 0, codigoLiquidacaoResto_ = 0, codigoCancelamento_ = 0;
    int remanejamentos_ = 0;
    std::int64_t ultimoAviso_ = 0;
    int movimentos_ = 0; // requested
    // (month, retention account, bank, fonte) -> withheld: each remittance
    // pays over the fonte the withheld amounts came in under.
    std::map<std::tuple<int, int, int, QString>, Currency> aRecolher_;
    std::map<std::pair<QString, QString>, Currency> arrecadado_;
    std::map<std::pair<int, int>, Currency> empenhadoLicitacao_; // (procurement, creditor) -> committed
    std::map<QString, QString> subelementosStn_;                 // nature -> national sub-element
    std::set<std::tuple<int, QString, QString>> receitaConta_;
    std::set<std::pair<int, QString>> tpPago_;
    std::map<int, std::vector<Caixa>> retidasDoPagamento_; // payment ID -> its withholding rows, for a reversal
    std::map<int, QString> chequeDoPagamento_;             // payment ID -> its cheque, for a reversal
    std::map<std::pair<int, int>, Currency> baseInss_;     // (creditor, month) -> INSS base paid so far
    std::vector<Caixa> aberturas_;                         // the opening balances, until written
    // fonte -> what the previous exercise left it beyond its restos, which
    // the decrees may supplement by (the opening balances as drawn)
    std::map<QString, Currency> superavitDaFonte_;
    std::map<int, Currency> restosPorBanco_; // bank account -> restos inscribed on it
    // (bank account, fonte) -> the exercise's cash (FT_EXERCICIO 1) a
    // payment may take: receipts net of the reversals already drawn for
    // them, less payments at their gross (withholdings stay reserved until
    // paid over) and transfers out. Deposits, their returns and the
    // withholdings that become ordinary resources are left out, so the
    // bank's cash of the fonte never falls below it.
    std::map<std::pair<int, QString>, Currency> caixaDoAno_;
    std::map<int, Currency> duodecimosAPassar_; // month -> the twelfths of it not yet passed
    std::set<int> gruposRepassados_;            // work groups the twelfths are passed to
    // (work group, month) -> the decrees' ordinary credits passed with that
    // month's twelfth
    std::map<std::pair<int, int>, Currency> creditosARepassar_;
    // Bound fontes whose revenue the year collects under another fonte's
    // code (the receipt events name them by 1 + their index), and each bound
    // fonte's revenue codes by index in ModeloAno::receitas.
    std::vector<QString> fontesReceita_;
    std::map<QString, std::vector<int>> receitasVinculadas_;
    std::unique_ptr<Insercao> empenho_, liquidacao_, estornoEmp_, estornoLiq_, caixa_, decreto_, remanejamento_,
        restosApg_, liquidacaoRp_, cancelRestos_, receitaConta_i_, tpPago_i_;
};

// The previous exercise's cash of a bound resource other than the FUNDEB,
// in percent of what the year collects on it.
inline constexpr std::int64_t kSobraVinculadaMinima = 2, kSobraVinculadaMaxima = 8;

// How many times a year a bound resource buys (a divisor of 12): monthly in
// a year of 1,200 movements or more, at least quarterly.
int vezesNoAno(int movimentos);

// The ceiling of the INSS contribution of the year: an individual
// provider's withholding stops there, whatever the month's payments.
Currency tetoInss(int ano);

// A share of an amount, in percent, to the cent (half up), never below a cent.
inline Currency parte(Currency v, std::int64_t porCento)
{
    return Currency::fromCents(std::max<std::int64_t>(1, (v.cents() * porCento + 50) / 100));
}

// Whole hundreds of reais, up.
inline Currency centenasAcima(Currency v)
{
    return Currency::fromCents((v.cents() + 9999) / 10000 * 10000);
}

} // namespace tavrin::gerador
