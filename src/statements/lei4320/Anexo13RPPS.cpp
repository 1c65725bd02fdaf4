// The pension fund's financial balance sheet (Anexo 13): twenty fixed budget
// rows filled from the revenue and expense accounts of tbPContas by their
// bound codes (NREC), and rows of their own for the commitments payable and
// the extra-budget, transfer and cash accounts.
#include "core/Funcoes.h"
#include "statements/lei4320/BalancosLei4320.h"
#include "statements/lei4320/ContasBalanco.h"

#include <QHash>

namespace tavrin {

using namespace lei4320;

namespace {

// The expense half of the first nine budget rows.
// clang-format off
constexpr std::pair<const char*, const char*> kDespesas[] = {
    {"0022000000", "Despesas Orçamentárias"},
    {"3000000000", "  Despesas Correntes"},
    {"3122000000", "     Pessoal e Encargos Sociais"},
    {"3222000000", "     Juros e Encargos da Dívida"},
    {"3322000000", "     Outras Despesas Correntes"},
    {"4000000000", "  Despesas de Capital"},
    {"4422000000", "     Investimento"},
    {"4522000000", "     Inversões Financeiras"},
    {"4622000000", "     Amortização da Dívida"},
};
// clang-format on

class Anexo13 {
public:
    Anexo13()
    {
        for (size_t i = 0; i < kReceitasBalanco.size(); ++i) {
            const LinhaReceitaBalanco& t = kReceitasBalanco[i];
            LinhasRel01::Linha& l = linhas_.inserir(QStringLiteral("0001|") + QString::number(i + 1));
            l[QStringLiteral("TIPO")] = QStringLiteral("0001");
            l[QStringLiteral("SIT")] = CompletarZeros(std::int64_t(i + 1), 3);
            l[QStringLiteral("REFERENCIA1")] = QString::fromLatin1(t.referencia1);
            descrever(l, "DESC0", QString::fromUtf8(t.desc0));
            porReceita_.insert(QString::fromLatin1(t.referencia1), int(i));
            if (i < std::size(kDespesas)) {
                l[QStringLiteral("REFERENCIA2")] = QString::fromLatin1(kDespesas[i].first);
                descrever(l, "DESC1", QString::fromUtf8(kDespesas[i].second));
                porDespesa_.insert(QString::fromLatin1(kDespesas[i].first), int(i));
            }
        }
    }

    void conta(const ContaBalanco& c)
    {
        receita(c);
        despesa(c);
        if (c.rpexercicio.startsWith(QLatin1Char('S'))) {
            // Commitments payable get their row even with no movement.
            LinhasRel01::Linha& l = nova(2);
            l[QStringLiteral("REFERENCIA1")] = referencia1(c.codconta);
            l[QStringLiteral("REFERENCIA2")] = QStringLiteral("-");
            descrever(l, "DESC0", c.descricao);
            l[QStringLiteral("DESC1")] = QStringLiteral("-");
            l[valor(2)] = c.movimentoAno().abs();
        }
        if (c.extraorc > 0)
            entradaSaida(c, 2, true);
        if (c.transferencia > 0)
            entradaSaida(c, 3, false);
    }

    // Cash and bank accounts of TBCONTABIL: the opening balance on the left,
    // the closing one on the right.
    void caixa(const ContaBalanco& c)
    {
        if (!c.comeca("1111"))
            return;
        const bool dezOnze = c.trecho(10, 2) == QLatin1String("00");
        const bool oitoNove = c.trecho(8, 2) != QLatin1String("00");
        const bool qualifica = (c.comeca("111110101") && dezOnze) || (c.comeca("111110102") && dezOnze) ||
                               (c.comeca("1111201") && c.trecho(8, 4) == QLatin1String("0000")) ||
                               (c.comeca("1111202") && oitoNove);
        if (!qualifica)
            return;
        const bool recuada = c.comeca("1111202") && oitoNove && !dezOnze;
        const QString legenda = recuada ? QStringLiteral("    ") + c.descricao : c.descricao;
        const int esquerda = recuada ? 1 : 2, direita = recuada ? 4 : 5;
        const Currency ob = c.saldoAbertura(), b = c.saldo();
        if (!ob.isZero()) {
            LinhasRel01::Linha& l = nova(4);
            l[QStringLiteral("REFERENCIA1")] = referencia1(c.codconta);
            descrever(l, "DESC0", legenda);
            l[valor(esquerda)] = ob;
            if (!b.isZero()) {
                l[QStringLiteral("REFERENCIA2")] = c.codconta;
                descrever(l, "DESC1", legenda);
                l[valor(direita)] = b;
            }
        } else if (!b.isZero()) {
            LinhasRel01::Linha& l = nova(4);
            l[QStringLiteral("REFERENCIA1")] = referencia1(c.codconta);
            l[QStringLiteral("REFERENCIA2")] = c.codconta;
            descrever(l, "DESC1", c.descricao);
            if (recuada)
                descrever(l, "DESC0", legenda);
            l[valor(direita)] = b;
        }
    }

    LinhasRel01& linhas() { return linhas_; }

private:
    // A new row of TIPO t, numbered by that TIPO's own counter.
    LinhasRel01::Linha& nova(int tipo)
    {
        const int n = ++contador_[tipo];
        const QString t = CompletarZeros(tipo, 4);
        LinhasRel01::Linha& l = linhas_.inserir(t + QLatin1Char('|') + QString::number(n));
        l[QStringLiteral("TIPO")] = t;
        l[QStringLiteral("SIT")] = CompletarZeros(n, 3);
        return l;
    }

    // Adds to the budget row of the key; a key without a row loses the amount.
    void somarReceita(const QString& chave, int k, Currency v)
    {
        const int i = porReceita_.value(chave, -1);
        if (i >= 0)
            LinhasRel01::somar(linhas_[i], valor(k), v);
    }
    void somarDespesa(const QString& chave, int k, Currency v)
    {
        const int i = porDespesa_.value(chave, -1);
        if (i >= 0)
            LinhasRel01::somar(linhas_[i], valor(k), v);
    }

    // Budget revenue: the origin row by the first two characters of the
    // bound code (9, 72 and 79 have rows of their own), the category row by
    // its first.
    void receita(const ContaBalanco& c)
    {
        if (!c.comeca("1122"))
            return;
        const Currency yc = c.creditosAno();
        const QString& n = c.nrec;
        QString origem = n.left(2) + QStringLiteral("00000000");
        if (n.startsWith(QLatin1Char('9')))
            origem = QStringLiteral("9100000000");
        else if (n.startsWith(QLatin1String("72")))
            origem = QStringLiteral("7200000000");
        else if (n.startsWith(QLatin1String("79")))
            origem = QStringLiteral("7900000000");
        somarReceita(origem, 1, yc);
        somarReceita(n.left(1) + QStringLiteral("000000000"), 2, yc);
    }

    // Budget expense of the accounts 6122 bound to a group nature "..22":
    // the group row, the total of row 001 and the category row.
    void despesa(const ContaBalanco& c)
    {
        if (!c.comeca("6122") || c.nrec.mid(2, 2) != QLatin1String("22"))
            return;
        const Currency ny = c.movimentoAno();
        somarDespesa(c.nrec.left(4) + QStringLiteral("000000"), 4, ny);
        somarDespesa(QStringLiteral("0022000000"), 5, ny);
        somarDespesa(c.nrec.left(1) + QStringLiteral("000000000"), 4, ny);
    }

    // Extra-budget (TIPO 2) and transfer (TIPO 3) accounts: credits of the
    // year on the left, debits on the right.
    void entradaSaida(const ContaBalanco& c, int tipo, bool extra)
    {
        const Currency yc = c.creditosAno().abs(), yd = c.debitosAno().abs();
        if (yc.isZero() && yd.isZero())
            return;
        LinhasRel01::Linha& l = nova(tipo);
        l[QStringLiteral("REFERENCIA1")] = referencia1(c.codconta);
        l[QStringLiteral("REFERENCIA2")] = c.codconta;
        if (!yc.isZero()) {
            descrever(l, "DESC0", c.descricao);
            l[valor(2)] = yc;
            if (!yd.isZero()) {
                descrever(l, "DESC1", c.descricao);
                l[valor(5)] = yd;
            } else if (extra) {
                l[QStringLiteral("DESC1")] = QStringLiteral("-");
            }
        } else {
            descrever(l, "DESC1", c.descricao);
            l[valor(5)] = yd;
            if (extra)
                l[QStringLiteral("DESC0")] = QStringLiteral("-");
        }
    }

    LinhasRel01 linhas_;
    QHash<QString, int> porReceita_, porDespesa_;
    int contador_[5] = {};
};

} // namespace

void GerarAnexo13_BalancoFinanceiroRPPS(db::Database& banco, const QString& rel, const QString& operador)
{
    Anexo13 anexo;
    for (const ContaBalanco& c : lerContas(banco, QStringLiteral("select * from TBPCONTAS order by CODCONTA")))
        anexo.conta(c);
    for (const ContaBalanco& c : lerContas(banco, QStringLiteral("select * from TBCONTABIL order by CODCONTA")))
        anexo.caixa(c);
    anularZeros(anexo.linhas());
    anexo.linhas().gravar(banco, rel, operador);
}

} // namespace tavrin
