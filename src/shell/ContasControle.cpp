#include "shell/ContasControle.h"

#include "core/Funcoes.h"
#include "core/GrupoPcasp.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QDate>
#include <QSet>

namespace tavrin {

const ContaControle kContasControleFixas[10] = {
    {"9777000000", "PREVISAO DE DEDUCOES DA RECEITA", "521129900"},
    {"7277000000", "PREVISAO DA RECEITA INTRAORCAMENTARIA", "521110000"},
    {"9966000000", "RECEITA A REALIZAR", "621100000"},
    {"4055000000", "CREDITO INICIAL", "522110100"},
    {"4155000000", "CREDITO ADICIONAL SUPLEMENTAR", "522120100"},
    {"4255000000", "CREDITO ADICIONAL ESPECIAL", "522120201"},
    {"4355000000", "CANCELAMENTO DE DOTACOES", "522190400"},
    {"4455000000", "CREDITO DISPONIVEL", "622110000"},
    {"4655000000", "CREDITO ADICIONAL EXTRAORDINARIO", "522120301"},
    {"4755000000", "CREDITO EMPENHADO A LIQUIDAR", "622130100"},
};

namespace {

// The revenue categories of the revenue tables (the forecast of each is
// booked on its own account) and the expense categories.
const char* const kCategoriasReceita[] = {"11", "12", "13", "14", "15", "16", "17", "19", "21", "22", "23", "24", "29"};
const char* const kCategoriasDespesa[] = {"31", "32", "33", "44", "45", "46"};
const char* const kPcaspPrevisao = "521110000";
const char* const kPcaspDespesaEmpenhada = "622110000";
const char* const kPcaspFuncao = "522920101";

const QString kSqlInserir = QStringLiteral(R"(
insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, GRUPOPCASP, DESCRICAO, ACEITALAN, EXTRAORC, RPEXERCICIO, NS,
                       CA, TIPOCONTA, TRANSFERENCIA, DATACAD, NREC, RETENCAO, FUNCAO, MMAA, TPESPECIAL, OPERADOR,
                       COD_EXERCANT)
values (:codigo, :codconta, :pcasp, :grupo, :descricao, 'S', 0, 'N', :ns, '1', :tipo, 0, :hoje, :nrec, '0', :funcao,
        :mmaa, 0, :operador, :codigo))");

struct Nova {
    QString nrec, funcao, descricao, pcasp;
};

// The chart's NS of an account on a PCASP account of nature `natureza`
// (TBCONTABIL_PCASP.NATUREZA 'D', 'C' or 'M'): '0' "Devedor", '1' "Credor",
// '2' "Misto", as the chart window writes it.
QString nsDaNatureza(const QString& natureza)
{
    if (natureza == u"C")
        return QStringLiteral("1");
    if (natureza == u"M")
        return QStringLiteral("2");
    return QStringLiteral("0");
}

} // namespace

void criarContasControle(db::Database& banco, db::Transaction& t, int ano, const QString& operador)
{
    QSet<int> codigos;
    QSet<QString> nrecs, funcoes;
    {
        db::Query q(banco, &t);
        q.setSql(QStringLiteral("select CODIGO, NREC, FUNCAO from TBPCONTAS"));
        q.open();
        for (; !q.eof(); q.next()) {
            codigos.insert(q.field(0).asInt());
            nrecs.insert(q.field(1).asString().trimmed());
            funcoes.insert(q.field(2).asString().trimmed());
        }
    }
    std::vector<Nova> porNrec, porFuncao;
    for (const char* c : kCategoriasReceita)
        porNrec.push_back({QString::fromLatin1(c) + QStringLiteral("77000000"),
                           {},
                           QStringLiteral("PREVISAO DA RECEITA - CATEGORIA ") + QString::fromLatin1(c),
                           QString::fromLatin1(kPcaspPrevisao)});
    for (const ContaControle& c : kContasControleFixas)
        porNrec.push_back(
            {QString::fromLatin1(c.nrec), {}, QString::fromLatin1(c.descricao), QString::fromLatin1(c.pcasp)});
    for (const char* c : kCategoriasDespesa)
        porNrec.push_back({QString::fromLatin1(c) + QStringLiteral("22000000"),
                           {},
                           QStringLiteral("DESPESA EMPENHADA - CATEGORIA ") + QString::fromLatin1(c),
                           QString::fromLatin1(kPcaspDespesaEmpenhada)});
    {
        db::Query q(banco, &t);
        q.setSql(QStringLiteral("select CODIGO from TBFUNCAO order by CODIGO"));
        q.open();
        for (; !q.eof(); q.next()) {
            const QString f = q.field(0).asString().trimmed();
            porFuncao.push_back(
                {{}, f, QStringLiteral("DESPESA EMPENHADA - FUNCAO ") + f, QString::fromLatin1(kPcaspFuncao)});
        }
    }
    const QDate hoje = QDate::currentDate();
    const QString mmaa = QStringLiteral("01") + QString::number(ano);
    auto gravar = [&](const std::vector<Nova>& contas, int primeiro) {
        int codigo = primeiro;
        for (const Nova& n : contas) {
            if (n.nrec.isEmpty() ? funcoes.contains(n.funcao) : nrecs.contains(n.nrec))
                continue;
            // Only on an account of the year's chart open for entries.
            const db::Value natureza =
                banco.value(QStringLiteral("select NATUREZA from TBCONTABIL_PCASP where CODIGO = :c and "
                                           "ESCRITURACAO = 'S'"),
                            {{"c", n.pcasp}}, &t);
            if (natureza.isNull())
                continue;
            while (codigos.contains(codigo))
                ++codigo;
            // Revenue forecast and its counterpart are revenue accounts; the others expense ones.
            const bool receita = n.nrec.endsWith(QLatin1String("77000000")) || n.nrec.startsWith(QLatin1String("99"));
            const QString tipo = receita ? QStringLiteral("2") : QStringLiteral("3");
            banco.execute(kSqlInserir,
                          {{"codigo", codigo},
                           {"codconta", n.pcasp.left(7) + CompletarZeros(codigo, 4)},
                           {"pcasp", n.pcasp},
                           {"grupo", codigoGrupoPcasp(false, tipo, 0)},
                           {"descricao", n.descricao.left(50)},
                           {"ns", nsDaNatureza(natureza.asString().trimmed())},
                           {"tipo", tipo},
                           {"hoje", hoje},
                           {"nrec", n.nrec.isEmpty() ? db::Value() : db::Value(n.nrec)},
                           {"funcao", n.funcao.isEmpty() ? db::Value() : db::Value(n.funcao)},
                           {"mmaa", mmaa},
                           {"operador", operador.left(11)}},
                          &t);
            codigos.insert(codigo);
        }
    };
    gravar(porNrec, 800);
    gravar(porFuncao, 900);
}

bool nrecContaControle(const QString& nrec)
{
    for (const char* c : kCategoriasReceita)
        if (nrec == QString::fromLatin1(c) + QStringLiteral("77000000"))
            return true;
    for (const char* c : kCategoriasDespesa)
        if (nrec == QString::fromLatin1(c) + QStringLiteral("22000000"))
            return true;
    for (const ContaControle& c : kContasControleFixas)
        if (nrec == QLatin1String(c.nrec))
            return true;
    return false;
}

} // namespace tavrin
