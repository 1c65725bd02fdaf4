#include "statements/dcasp/VariacoesPatrimoniais.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QHash>
#include <QSet>

#include <map>
#include <utility>

namespace tavrin {

namespace {

// Both classes of both trial balances in one read, split in memory. A
// synthetic row before a posting row of the same code (a posting made on a
// synthetic account), so the total of a level heads what it holds.
const QString kSqlClasses = QStringLiteral(R"(
select RELATORIO, substring(REFERENCIA1 from 1 for 1), REFERENCIA1, REFERENCIA2, DESC1, SIT, NIVEL, VALOR06
  from TBREL_CONTABIL
 where RELATORIO in (:atual, :anterior) and substring(REFERENCIA1 from 1 for 1) in ('3', '4')
 order by REFERENCIA1, NIVEL, SEQUENCIA)");

struct LinhaBalancete {
    QString conta, natureza, descricao, sit;
    int nivel = 0; // 0: none
    std::optional<Currency> saldo;

    // A row is its account at its level: a posting on a synthetic account
    // and the synthetic account's total share the code, not the row.
    QString chave() const { return conta + u'/' + QString::number(nivel); }
    bool totalDaClasse(const QString& contaClasse) const { return nivel == kNivelClasse && conta == contaClasse; }
};

// The rows of each trial balance (current, previous) and class, in order.
using ClassesBalancete = std::map<std::pair<int, QString>, std::vector<LinhaBalancete>>;

ClassesBalancete lerClasses(db::Database& banco, ContextoDemonstracao& c)
{
    db::Query q(banco);
    q.setSql(kSqlClasses);
    q.bind(QStringLiteral("atual"), kRelatorioBalancete).bind(QStringLiteral("anterior"), kRelatorioBalanceteAnterior);
    q.open();
    ++c.consultas;
    ClassesBalancete r;
    for (const auto& l : q.rows()) {
        LinhaBalancete b{l[2].asString().trimmed(),
                         l[3].asString(),
                         l[4].asString(),
                         l[5].asString(),
                         l[6].isNull() ? 0 : l[6].asInt(),
                         {}};
        if (!l[7].isNull())
            b.saldo = l[7].asCurrency();
        r[{l[0].asInt(), l[1].asString()}].push_back(std::move(b));
    }
    return r;
}

struct Classe {
    const char* digito;
    const char* tipo;
    const char* conta; // the class account, whose class row holds the class's total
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
    ClassesBalancete lidas = lerClasses(c.banco, c);
    for (const Classe& k : classes) {
        const QString digito = QString::fromLatin1(k.digito);
        const QString tipo = QString::fromLatin1(k.tipo);
        const QString contaClasse = QString::fromLatin1(k.conta);
        const std::vector<LinhaBalancete>& atuais = lidas[{kRelatorioBalancete, digito}];
        const std::vector<LinhaBalancete>& anteriores = lidas[{kRelatorioBalanceteAnterior, digito}];
        // The previous exercise by account and level.
        QHash<QString, const LinhaBalancete*> anteriorPorConta;
        for (const LinhaBalancete& b : anteriores)
            if (!anteriorPorConta.contains(b.chave()))
                anteriorPorConta.insert(b.chave(), &b);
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
            const auto i = anteriorPorConta.constFind(b.chave());
            const Currency anterior = i != anteriorPorConta.cend() ? (*i)->saldo.value_or(Currency()) : Currency();
            inserir(b, b.saldo, anterior);
            escritas.insert(b.chave());
        }
        for (const LinhaBalancete& b : anteriores) {
            if (escritas.contains(b.chave()))
                continue;
            inserir(b, Currency(), b.saldo.value_or(Currency()));
            escritas.insert(b.chave());
        }
        // The class's total is its class row, never a sum of the rows (they
        // hold every level of the chart) nor a posting made on the class
        // account, whose row carries the same code.
        auto totalClasse = [&contaClasse](const std::vector<LinhaBalancete>& linhas) {
            for (const LinhaBalancete& b : linhas)
                if (b.totalDaClasse(contaClasse))
                    return b.saldo.value_or(Currency());
            return Currency();
        };
        total[0] = totalClasse(atuais);
        total[1] = totalClasse(anteriores);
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
