// The city's debt collection and the service of its own debt left from the
// year before, for ExecucaoAno: receipts of dívida ativa, of its fines and
// of its interest, under codes of the city's tax chart whose STN nature (of
// the 2018 to 2021 editions) is a dívida-ativa one, and a resto a pagar of a
// debt element liquidated and paid. They come after the year's run, from a
// draw of their own, so that every other row of a seed stays as it was.
#include "CodigosReceitaAno.h"
#include "CadastrosAno.h"
#include "ExecucaoAno.h"

namespace tavrin::gerador {

namespace {

struct CobrancaFixa {
    const char *codigo, *stn, *descr;
    const char* modelo; // the tax whose revenue account the code's account copies
};
const CobrancaFixa kCobrancas[] = {
    {"1112500300", "1118011301", "IPTU - DIVIDA ATIVA", "1112500100"},
    {"1112500700", "1118011401", "IPTU - MULTAS DA DIVIDA ATIVA", "1112500100"},
    {"1114511800", "1118023401", "ISS - JUROS DE MORA DA DIVIDA ATIVA", "1114511100"},
};

// Elements of the debt's service whose restos the journal liquidates
// against the debt's liability.
const QStringList kElementosDivida = {QStringLiteral("71"), QStringLiteral("72"), QStringLiteral("73"),
                                      QStringLiteral("74"), QStringLiteral("75"), QStringLiteral("76"),
                                      QStringLiteral("77"), QStringLiteral("91")};

} // namespace

void ExecucaoAno::cobrarDividaAtiva(Sorteio& s)
{
    for (const CobrancaFixa& f : kCobrancas) {
        const Receita rc{QString::fromLatin1(f.codigo), QString::fromLatin1(f.stn), QString::fromLatin1(f.descr),
                         QStringLiteral("001")};
        cadastrarReceita(banco_, t_, m_.ano, rc.codigo, rc.stn, rc.descr, r_);
        const int conta = int(
            contaReceitaComo(banco_, t_, m_.contaReceita.at(QString::fromLatin1(f.modelo)), rc.codigo, rc.descr, r_));
        hoje_ = proximoDiaUtil(QDate(m_.ano, int(s.inteiro(2, 11)), int(s.inteiro(1, 28))), true);
        const Currency valor = s.centavos(20000, 400000);
        arrecadar(rc, conta, valor);
        // Forecast like every other code the year collects.
        arrecadado_[{rc.codigo, rc.fonte}] += valor;
    }
}

void ExecucaoAno::liquidarRestoDaDivida(Sorteio& s)
{
    std::vector<int> daDivida;
    for (std::size_t i = 0; i < m_.dotacoes.size(); ++i)
        if (kElementosDivida.contains(m_.dotacoes[i].ndesp.mid(4, 2)))
            daDivida.push_back(int(i));
    if (daDivida.empty())
        return; // the year's check names the missing one
    Resto r;
    r.dotacao = s.escolher(daDivida);
    const Dotacao& d = m_.dotacoes[std::size_t(r.dotacao)];
    r.grupo = m_.orgaos[std::size_t(d.orgao)].grupo;
    r.credor = m_.dividas.empty() ? 1 : m_.dividas.back().credor; // the bank loan
    // Past the numbers the year's other restos of the work group take, and
    // still within the hundred thousand a work group's commitments number
    // (a body's files merged into another keep five digits of each).
    r.nemp = r.grupo * 1000000 + 90000 + int(s.inteiro(1, 9999));
    const Currency valor = s.centavos(500000, 3000000);
    r.naoProcessado = valor;
    gravarResto(r, QDate(m_.ano - 1, 12, int(s.inteiro(1, 20))), valor, Currency(), Currency());
    restos_.push_back(r);
    Resto& resto = restos_.back();
    hoje_ = proximoDiaUtil(QDate(m_.ano, int(s.inteiro(3, 9)), int(s.inteiro(1, 15))));
    gravarLiquidacaoResto(resto, valor, s);
    hoje_ = proximoDiaUtil(hoje_.addDays(s.inteiro(3, 12)));
    pagarResto(resto, valor, false, s);
}

} // namespace tavrin::gerador
