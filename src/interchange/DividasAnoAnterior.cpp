#include "interchange/DividasAnoAnterior.h"

#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/Query.h"

namespace tavrin {

namespace {

// The debt's movements are reached from its commitments (joins on their
// keys: an "in (select...)" would read every liquidation once per debt).
const QString kSqlDevido = QStringLiteral(
    "d.VALOR_PRINCIPAL - d.VALOR_CANCELADO - "
    "coalesce((select sum(l.VALOR) from TBLIQUIDACAO_RP l join TBRESTOSAPG r on r.NEMP = l.EMPENHO and r.ANO = "
    "l.ANO where r.DIVIDACONSOLIDADA = d.ID_DIVIDA), 0) - "
    "coalesce((select sum(l.VALOR) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO "
    "where e.DIVIDACONSOLIDADA = d.ID_DIVIDA), 0) + "
    "coalesce((select sum(l.VALOR) from TBESTORNOLIQ l join TBEMPENHO e on e.NEMP = l.EMPENHO "
    "where e.DIVIDACONSOLIDADA = d.ID_DIVIDA), 0) + "
    "coalesce((select sum(VALOR) from TBJUROS_DIVIDA where substring(CONTABIL_PCASP from 1 for 1) = '3' "
    "and ID_DIVIDA = d.ID_DIVIDA), 0) - "
    "coalesce((select sum(VALOR) from TBJUROS_DIVIDA where substring(CONTABIL_PCASP from 1 for 1) = '4' "
    "and ID_DIVIDA = d.ID_DIVIDA), 0)");

const QString kSqlDividasAnteriores = QStringLiteral(
    "select d.ID_DIVIDA, d.UND_GESTORA, d.NUMERO, d.DATA, d.ANO, d.ORIGEM, d.CONTABIL_PCASP, d.VALOR_ENTE, "
    "d.VALOR_SEGURADO, d.VALOR_ACRESCIMOS, d.INDICE_ATUALIZACAO, d.FORNECEDOR, d.NUMERO_PARCELAS, "
    "d.DIA_VENCIMENTO, d.DESCRICAO, d.TIPO, %1 DEVIDO from TBDIVIDACONSOLIDADA d order by d.ID_DIVIDA");

const QString kSqlInserirDivida = QStringLiteral(
    "insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, CONTABIL_PCASP, "
    "VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_CANCELADO, INDICE_ATUALIZACAO, FORNECEDOR, "
    "NUMERO_PARCELAS, DIA_VENCIMENTO, DESCRICAO, TIPO) values (:ID_DIVIDA, :UND_GESTORA, :NUMERO, :DATA, :ANO, "
    ":ORIGEM, :CONTABIL_PCASP, :VALOR_PRINCIPAL, :VALOR_ENTE, :VALOR_SEGURADO, :VALOR_ACRESCIMOS, 0, "
    ":INDICE_ATUALIZACAO, :FORNECEDOR, :NUMERO_PARCELAS, :DIA_VENCIMENTO, :DESCRICAO, :TIPO)");

bool existe(db::Database& banco, db::Transaction& t, const QString& sql, const QString& valor)
{
    return banco.value(sql, {{QStringLiteral("v"), valor}}, &t).asInt() > 0;
}

QString termo(const QString& numero, const QString& ano)
{
    return numero.trimmed() + u'/' + ano.trimmed();
}

} // namespace

const QString& sqlDevidoAoFimDoAno()
{
    return kSqlDevido;
}

DividasAnoAnterior trazerDividasAnoAnterior(db::Database& anterior, db::Database& atual, db::Transaction& t,
                                            int anoAnterior)
{
    DividasAnoAnterior r;
    std::map<int, QString> termosAtuais; // identifier -> term, of the current year
    {
        db::Query q(atual, &t);
        q.setSql(QStringLiteral("select ID_DIVIDA, NUMERO, ANO from TBDIVIDACONSOLIDADA"));
        for (q.open(); !q.eof(); q.next()) {
            termosAtuais[q.field(0).asInt()] = termo(q.field(1).asString(), q.field(2).asString());
            r.presentes.insert(q.field(0).asInt());
        }
    }
    const QString ano = QString::number(anoAnterior);
    const QString excluir = QStringLiteral(": exclua esse cadastro (Tabelas → Tabelas → \"Dívida Consolidada\") "
                                           "para que a dívida de ") +
                            ano + QStringLiteral(" mantenha o seu identificador");
    db::Query inserir(atual, &t);
    inserir.setSql(kSqlInserirDivida);
    db::Query q(anterior);
    q.setSql(kSqlDividasAnteriores.arg(kSqlDevido));
    for (q.open(); !q.eof(); q.next()) {
        const int id = q.field(QStringLiteral("ID_DIVIDA")).asInt();
        const QString codigo = CompletarZeros(id, 4);
        const QString seu =
            termo(q.field(QStringLiteral("NUMERO")).asString(), q.field(QStringLiteral("ANO")).asString());
        const auto mesmoId = termosAtuais.find(id);
        if (mesmoId != termosAtuais.end() && mesmoId->second == seu)
            continue; // the same debt, brought before or copied with the year
        // Why the debt cannot come, in the order a user mends it; empty when it can.
        const auto motivo = [&]() -> QString {
            if (mesmoId != termosAtuais.end())
                return QStringLiteral("o identificador ") + codigo +
                       QStringLiteral(" já é, neste exercício, da dívida do termo ") + mesmoId->second + excluir;
            for (const auto& [outro, termoAtual] : termosAtuais)
                if (termoAtual == seu)
                    return QStringLiteral("o termo ") + seu +
                           QStringLiteral(" já está cadastrado neste exercício com o identificador ") +
                           CompletarZeros(outro, 4) + excluir;
            const QString credor = q.field(QStringLiteral("FORNECEDOR")).asString().trimmed();
            if (!existe(atual, t, QStringLiteral("select count(*) from TBFORNEC where CPFCNPJ = :v"), credor))
                return QStringLiteral("o credor ") + credor +
                       QStringLiteral(" não está cadastrado neste exercício: importe \"Fornecedores - ") + ano +
                       QStringLiteral("\" (ou cadastre-o em Execução Orçamentária → \"Fornecedores\")");
            const QString unidade = q.field(QStringLiteral("UND_GESTORA")).asString().trimmed();
            if (!existe(atual, t, QStringLiteral("select count(*) from TBEMPRESA where UND_GESTORA = :v"), unidade))
                return QStringLiteral("a unidade gestora ") + unidade +
                       QStringLiteral(" não está cadastrada neste exercício: cadastre-a em Tabelas → \"Informações "
                                      "da Unidade Gestora\"");
            const QString conta = q.field(QStringLiteral("CONTABIL_PCASP")).asString().trimmed();
            if (!existe(atual, t, QStringLiteral("select count(*) from TBCONTABIL_PCASP where CODIGO = :v"), conta))
                return QStringLiteral("a conta PCASP ") + conta +
                       QStringLiteral(" não existe no plano de contas PCASP deste exercício");
            return {};
        }();
        if (!motivo.isEmpty()) {
            r.naoTrazidas[id] = {QStringLiteral("Dívida Consolidada ") + codigo + QStringLiteral(" (termo ") + seu +
                                     QStringLiteral(" - ") + q.field(QStringLiteral("ORIGEM")).asString().trimmed() +
                                     u')',
                                 motivo};
            continue;
        }
        for (const char* c : {"UND_GESTORA", "NUMERO", "DATA", "ANO", "ORIGEM", "CONTABIL_PCASP", "VALOR_ENTE",
                              "VALOR_SEGURADO", "VALOR_ACRESCIMOS", "INDICE_ATUALIZACAO", "FORNECEDOR",
                              "NUMERO_PARCELAS", "DIA_VENCIMENTO", "DESCRICAO", "TIPO"})
            inserir.bind(QString::fromLatin1(c), q.field(QString::fromLatin1(c)));
        const Currency devido = q.field(QStringLiteral("DEVIDO")).asCurrency();
        inserir.bind(QStringLiteral("ID_DIVIDA"), id);
        inserir.bind(QStringLiteral("VALOR_PRINCIPAL"), devido < Currency() ? Currency() : devido);
        inserir.exec();
        termosAtuais[id] = seu;
        r.presentes.insert(id);
        ++r.trazidas;
    }
    return r;
}

} // namespace tavrin
