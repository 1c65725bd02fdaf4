#include "exports/sagres/GeradorSagres.h"

#include "core/RecordLayout.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "shell/SelecaoUnidade.h"

namespace tavrin {

namespace {

// The commitments of the unit's organs in the competência, with the work
// reported (its first register row says GERAR_INFO 'S') and the CPF of the
// organ's own expense officer, when it has one.
const QString kSqlEmpenhos = QStringLiteral(R"(
select e.NEMP, e.DATA, e.FORNECEDOR, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.SUBELEMENTO,
       e.FONTE, e.TPEMPENHO, e.TPMETA, e.VALOR, e.NUMEROLICI, e.TPLICI, e.HISTORICO, e.COMP_HISTORICO,
       iif((select first 1 b.GERAR_INFO from TBOBRA b where b.NUMERO = e.NUMEROOBRA order by b.NUMERO) = 'S',
           e.NUMEROOBRA, null) OBRA,
       (select first 1 o.CPF from TBORGAO o where o.CODIGO = e.ORGAO and o.ORDENADOR = 'S') CPF_ORDENADOR
  from TBEMPENHO e
 where e.MMAA = :competencia %1
   and e.ORGAO in )") + orgaosDaUnidade() +
                             QStringLiteral(R"(
 order by e.NEMP)");

const QString kSqlEstorno = QStringLiteral(R"(
select x.CODIGO, x.EMPENHO, x.ORGAO, x.ANO, x.DATA, x.VALOR, x.MOTIVO, x.LIQUIDADO
  from TBESTORNOEMP x
 where x.MMAA = :competencia %1
   and x.ORGAO in )") + orgaosDaUnidade() +
                            QStringLiteral(R"(
 order by x.CODIGO)");

const QString kSqlCpfGestor = QStringLiteral("select first 1 CPF_GESTOR from TBEMPRESA where UND_GESTORA = :unidade");

} // namespace

namespace {

// The day's condition on the selection's alias: a fixed text, the day bound.
QString condicaoDia(const Dia& dia, QStringView alias)
{
    if (!dia)
        return {};
    const QString coluna = dia->coluna == ColunaDia::Data      ? QStringLiteral("DATA")
                           : dia->coluna == ColunaDia::DataMov ? QStringLiteral("DATAMOV")
                                                               : QStringLiteral("DATACAD");
    return QStringLiteral(" and %1.%2 = :dia").arg(alias, coluna);
}

} // namespace

void GeradorSagres::abrirMovimentos(db::Query& q, const QString& sql, const ContextoSagres& c, const Dia& dia,
                                    QStringView alias)
{
    q.setSql(sql.arg(condicaoDia(dia, alias)));
    q.bind(QStringLiteral("competencia"), c.competencia);
    q.bind(QStringLiteral("unidade"), c.unidadeGestora);
    if (dia)
        q.bind(QStringLiteral("dia"), dia->dia);
    q.open();
}

ValorFixo GeradorSagres::valorColuna(const db::Value& v)
{
    if (v.isNull())
        return {};
    return v.asString();
}

void copiarColunas(MapaValores& v, const db::Query& q, std::initializer_list<const char*> colunas)
{
    for (const char* coluna : colunas) {
        const QString nome = QString::fromLatin1(coluna);
        const db::Value& valor = q.field(nome);
        v[nome] = valor.isNull() ? ValorFixo{} : ValorFixo{valor.asString()};
    }
}

ResultadoSagres GeradorSagres::executar(const std::function<void()>& escritor)
{
    try {
        escritor();
        return {};
    } catch (const FalhaArquivo& f) {
        return {false, f.motivo()};
    } catch (const db::DbError& e) {
        return {false, QString::fromStdString(e.what())};
    } catch (const std::exception& e) {
        return {false, QString::fromStdString(e.what())};
    }
}

ResultadoSagres GeradorSagres::escreverEmpenhos(const QString& local_sagres, const Dia& dia, const RecordLayout& layout)
{
    ContadorSagres& contador = contadoresSagres().Empenhos;
    contador = {};
    return executar([&] {
        db::Database& banco = *c_.banco;
        // An organ without its own expense officer answers with the manager's CPF.
        const QString cpfGestor = banco.value(kSqlCpfGestor, {{"unidade", c_.unidadeGestora}}).asString();
        db::Query q(banco);
        abrirMovimentos(q, kSqlEmpenhos, c_, dia, u"e");
        ArquivoRegistros arquivo(local_sagres, codificacaoMovimento(dia));
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}, {QStringLiteral("EXERCICIO"), c_.ano()}};
        for (; !q.eof(); q.next()) {
            const Currency valor = q.field(QStringLiteral("VALOR")).asCurrency();
            const QString subelemento = q.field(QStringLiteral("SUBELEMENTO")).asString().trimmed();
            const QString licitacao = q.field(QStringLiteral("NUMEROLICI")).asString().trimmed();
            for (const char* coluna : {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "TPEMPENHO", "TPMETA",
                                       "FONTE", "FORNECEDOR", "HISTORICO", "COMP_HISTORICO", "NEMP"})
                v[QString::fromLatin1(coluna)] = valorColuna(q.field(QString::fromLatin1(coluna)));
            v[QStringLiteral("DATA")] = q.field(QStringLiteral("DATA")).asDate();
            v[QStringLiteral("VALOR")] = valor;
            v[QStringLiteral("NDESP6")] = q.field(QStringLiteral("NDESP")).asString().left(6);
            v[QStringLiteral("SUBELEMENTO")] = subelemento;
            v[QStringLiteral("SUBELEMENTO23")] = subelemento.mid(1, 2);
            // Without a procurement: kind "09", number zeros.
            v[QStringLiteral("TPLICI")] =
                licitacao.isEmpty() ? QStringLiteral("09") : q.field(QStringLiteral("TPLICI")).asString();
            v[QStringLiteral("NUMEROLICI")] = licitacao;
            v[QStringLiteral("NUMEROOBRA")] = valorColuna(q.field(QStringLiteral("OBRA")));
            const db::Value& ordenador = q.field(QStringLiteral("CPF_ORDENADOR"));
            v[QStringLiteral("CPF_ORDENADOR")] = ordenador.isNull() ? cpfGestor : ordenador.asString();
            arquivo.escrever(layout, v);
            contador.somar(valor);
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::Estorno(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return escreverAnulacoes(local_sagres, kSqlEstorno, sqlCondicaoData, contadoresSagres().Estorno);
}

ResultadoSagres GeradorSagres::escreverAnulacoes(const QString& local_sagres, const QString& sql, const Dia& dia,
                                                 ContadorSagres& contador)
{
    contador = {};
    return executar([&] {
        db::Query q(*c_.banco);
        abrirMovimentos(q, sql, c_, dia, u"x");
        ArquivoRegistros arquivo(local_sagres, codificacaoMovimento(dia));
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        for (; !q.eof(); q.next()) {
            const Currency valor = q.field(QStringLiteral("VALOR")).asCurrency();
            for (const char* coluna : {"CODIGO", "EMPENHO", "ORGAO", "ANO", "MOTIVO", "LIQUIDADO"})
                v[QString::fromLatin1(coluna)] = valorColuna(q.field(QString::fromLatin1(coluna)));
            v[QStringLiteral("DATA")] = q.field(QStringLiteral("DATA")).asDate();
            v[QStringLiteral("VALOR")] = valor;
            arquivo.escrever(layoutEstorno(), v);
            contador.somar(valor);
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::EstornoLiquidacaoRestos(const QString& local_sagres)
{
    return executar([&] {
        ArquivoTexto arquivo(local_sagres, codificacaoArquivo());
        arquivo.concluir();
    });
}

} // namespace tavrin
