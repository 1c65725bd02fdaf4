#include "statements/dcasp/VariacoesPatrimoniais.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QHash>
#include <QSet>

namespace tavrin {

namespace {

const QString kSqlClasse = QStringLiteral(R"(
select REFERENCIA1, REFERENCIA2, DESC1, SIT, VALOR06 from TBREL_CONTABIL
 where RELATORIO = :relatorio and substring(REFERENCIA1 from 1 for 1) = :classe
 order by REFERENCIA1, TIPO, SEQUENCIA)");

struct LinhaBalancete {
    QString conta, natureza, descricao, sit;
    std::optional<Currency> saldo;
};

std::vector<LinhaBalancete> lerClasse(db::Database& banco, int relatorio, const QString& classe,
                                      ContextoDemonstracao& c)
{
    db::Query q(banco);
    q.setSql(kSqlClasse);
    q.bind(QStringLiteral("relatorio"), relatorio).bind(QStringLiteral("classe"), classe);
    q.open();
    ++c.consultas;
    std::vector<LinhaBalancete> r;
    r.reserve(q.rows().size());
    for (const auto& l : q.rows()) {
        LinhaBalancete b{l[0].asString().trimmed(), l[1].asString(), l[2].asString(), l[3].asString(), {}};
        if (!l[4].isNull())
            b.saldo = l[4].asCurrency();
        r.push_back(std::move(b));
    }
    return r;
}

struct Classe {
    const char* digito;
    const char* tipo;
    const char* conta; // the class account, whose rows hold the class's total
    const char* chaveTotal;
    const char* ordemTotal;
    const char* legendaTotal;
};

} // namespace

std::vector<LinhaDemonstracao> GerarVariacoesPatrimoniaisDCASP(ContextoDemonstracao& c)
{
    std::vector<LinhaDemonstracao> linhas;
    const Classe classes[] = {
        {"4", "01", "400000000", "TVPA", "999999999", "Total das Variações Patrimoniais Aumentativas (I)"},
        {"3", "02", "300000000", "TVPD", "999999990", "Total das Variações Patrimoniais Diminuitivas (II)"},
    };
    std::array<Currency, 2> aumentativas{}, diminutivas{};
    for (const Classe& k : classes) {
        const QString digito = QString::fromLatin1(k.digito);
        const QString tipo = QString::fromLatin1(k.tipo);
        const QString contaClasse = QString::fromLatin1(k.conta);
        const std::vector<LinhaBalancete> atuais = lerClasse(c.banco, kRelatorioBalancete, digito, c);
        const std::vector<LinhaBalancete> anteriores = lerClasse(c.banco, kRelatorioBalanceteAnterior, digito, c);
        // The previous exercise by account: the first row of each.
        QHash<QString, const LinhaBalancete*> anteriorPorConta;
        for (const LinhaBalancete& b : anteriores)
            if (!anteriorPorConta.contains(b.conta))
                anteriorPorConta.insert(b.conta, &b);
        std::array<Currency, 2> total{};
        auto inserir = [&](const LinhaBalancete& b, std::optional<Currency> atual, Currency anterior) {
            LinhaDemonstracao l;
            l.tipo = tipo;
            l.referencia1 = b.conta;
            l.referencia2 = b.conta;
            l.sit = b.sit;
            l.desc1 = b.descricao;
            l.desc2 = b.natureza;
            l.valores[0] = atual;
            l.valores[1] = anterior;
            linhas.push_back(std::move(l));
        };
        QSet<QString> escritas;
        for (const LinhaBalancete& b : atuais) {
            const auto i = anteriorPorConta.constFind(b.conta);
            const Currency anterior = i != anteriorPorConta.cend() ? (*i)->saldo.value_or(Currency()) : Currency();
            inserir(b, b.saldo, anterior);
            escritas.insert(b.conta);
        }
        for (const LinhaBalancete& b : anteriores) {
            if (escritas.contains(b.conta))
                continue;
            inserir(b, Currency(), b.saldo.value_or(Currency()));
            escritas.insert(b.conta);
        }
        // The class's total is its own account's balance, never a sum of
        // the rows, which hold every level of the chart.
        for (const LinhaBalancete& b : atuais)
            if (b.conta == contaClasse) {
                total[0] = b.saldo.value_or(Currency());
                break;
            }
        if (const auto i = anteriorPorConta.constFind(contaClasse); i != anteriorPorConta.cend())
            total[1] = (*i)->saldo.value_or(Currency());
        LinhaDemonstracao t;
        t.tipo = tipo;
        t.referencia1 = QString::fromLatin1(k.chaveTotal);
        t.referencia2 = QString::fromLatin1(k.ordemTotal);
        t.desc1 = QString::fromUtf8(k.legendaTotal);
        t.valores[0] = total[0];
        t.valores[1] = total[1];
        linhas.push_back(std::move(t));
        (digito == QLatin1String("4") ? aumentativas : diminutivas) = total;
        c.etapa(QStringLiteral("Classe ") + digito);
    }
    LinhaDemonstracao branco;
    branco.tipo = QStringLiteral("02");
    branco.referencia2 = QStringLiteral("999999991");
    linhas.push_back(std::move(branco));
    LinhaDemonstracao resultado;
    resultado.tipo = QStringLiteral("02");
    resultado.referencia1 = QStringLiteral("RES_PATRIM");
    resultado.referencia2 = QStringLiteral("999999992");
    resultado.desc1 = QStringLiteral("RESULTADO PATRIMONIAL DO PERÍODO (III) = (I - II)");
    resultado.valores[0] = aumentativas[0] - diminutivas[0];
    resultado.valores[1] = aumentativas[1] - diminutivas[1];
    linhas.push_back(std::move(resultado));
    return linhas;
}

} // namespace tavrin
