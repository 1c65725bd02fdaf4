#include "execution/ExtratoFornecedor.h"

#include "db/Dataset.h"
#include "db/Query.h"
#include "report/DbRowSources.h"
#include "shell/Selecao.h"

#include <QStringList>
#include <algorithm>

namespace tavrin {

namespace {

// In the order of the " Campos " group of TFrmSelecaoCampo.
const QStringList kCamposFiltro{"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE", "SUBELEMENTO"};

// The filter and work-group conditions over the commitment alias `x`.
QString condicoes(const ParametrosExtrato& p, const QString& x)
{
    QString c;
    if (p.filtro && kCamposFiltro.contains(p.filtro->campo))
        c += QStringLiteral(" and %1.%2 like :filtro").arg(x, p.filtro->campo);
    if (!p.todosGrupos)
        c += QStringLiteral(" and %1.ORGAO in (select CODIGO from TBORGAO where GRUPO_CONT = :grupo)").arg(x);
    return c;
}

// A payment counts only from an account of the work group.
QString condicaoConta(const ParametrosExtrato& p)
{
    return p.todosGrupos ? QString()
                         : QStringLiteral(" and c.CODCONTA in (select CODIGO from TBPCONTAS where TIPOCONTA = '1' "
                                          "and GRUPO_CONTA = :grupo)");
}

db::Params parametrosExtrato(const ParametrosExtrato& p)
{
    db::Params r{{"fornecedor", p.fornecedor}, {"d1", p.inicio}, {"d2", p.fim}};
    if (p.filtro && kCamposFiltro.contains(p.filtro->campo))
        r.push_back({QStringLiteral("filtro"), p.filtro->codigo + QLatin1Char('%')});
    if (!p.todosGrupos)
        r.push_back({QStringLiteral("grupo"), p.grupoTrabalho});
    return r;
}

const QString kSqlEmpenhado = QStringLiteral(R"(
select coalesce(sum(e.VALOR - coalesce((select sum(es.VALOR) from TBESTORNOEMP es where es.EMPENHO = e.NEMP), 0)), 0)
  from TBEMPENHO e
 where e.FORNECEDOR = :fornecedor and e.DATA between :d1 and :d2 %1)");
const QString kSqlLiquidadoExtrato = QStringLiteral(R"(
select coalesce(sum(l.VALOR - coalesce((select sum(el.VALOR) from TBESTORNOLIQ el where el.LIQUIDACAO = l.CODIGO), 0)), 0)
  from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
 where e.FORNECEDOR = :fornecedor and l.DATA between :d1 and :d2 %1)");
const QString kSqlPagoExtrato = QStringLiteral(R"(
select coalesce(sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end), 0)
  from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
 where c.RD = 2 and c.OE = 1 and c.FORNECEDOR = :fornecedor and c.DATAMOV between :d1 and :d2 %1)");

// Carried-over: the value carried once, less its cancellations.
const QString kSqlEmpenhadoRP = QStringLiteral(R"(
select coalesce(sum(rp.VALOR_EMP - coalesce(rp.VALOR_CANC_ANT, 0) - coalesce(rp.VALOR_PG_ANT, 0)
                    - coalesce((select sum(cr.VALOR) from TBCANCEL_RESTOS cr
                                 where cr.NEMP = rp.NEMP and cr.ANO = rp.ANO), 0)), 0)
  from TBRESTOSAPG rp
 where rp.FORNECEDOR = :fornecedor and cast(:d1 as date) is not null and cast(:d2 as date) is not null %1)");
const QString kSqlLiquidadoRPExtrato = QStringLiteral(R"(
select coalesce(sum(l.VALOR), 0)
  from TBLIQUIDACAO_RP l join TBRESTOSAPG rp on rp.NEMP = l.EMPENHO and rp.ANO = l.ANO
 where rp.FORNECEDOR = :fornecedor and l.DATA between :d1 and :d2 %1)");
const QString kSqlPagoRPExtrato = QStringLiteral(R"(
select coalesce(sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end), 0)
  from TBCAIXA c join TBRESTOSAPG rp on rp.NEMP = c.NEMP_RP and rp.ANO = c.ANO_RP
 where c.RD = 2 and c.OE = 2 and c.FORNECEDOR = :fornecedor and c.DATAMOV between :d1 and :d2 %1)");

const QString kSqlListaEmpenhos = QStringLiteral(R"(
select e.NEMP, e.DATA, e.VALOR,
       coalesce((select sum(es.VALOR) from TBESTORNOEMP es where es.EMPENHO = e.NEMP), 0) VL_ESTORNO,
       e.ORGAO, e.ACAO, e.NDESP, e.FONTE, e.HISTORICO, e.COMP_HISTORICO,
       coalesce((select sum(l.VALOR) from TBLIQUIDACAO l where l.EMPENHO = e.NEMP and l.DATA between :d1 and :d2), 0)
       - coalesce((select sum(el.VALOR) from TBESTORNOLIQ el
                    where el.EMPENHO = e.NEMP and el.DATA between :d1 and :d2), 0) VL_LIQUIDADO,
       coalesce((select sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end) from TBCAIXA c
                  where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2) and c.NEMP = e.NEMP
                    and c.DATAMOV between :d1 and :d2 %2), 0) VL_PAGO
  from TBEMPENHO e
 where e.FORNECEDOR = :fornecedor and e.DATA between :d1 and :d2 %1
 order by e.DATA, e.NEMP)");
const QString kSqlListaEmpenhosRP = QStringLiteral(R"(
select rp.ANO, rp.NEMP, rp.DATA, rp.VALOR_EMP - coalesce(rp.VALOR_CANC_ANT, 0) - coalesce(rp.VALOR_PG_ANT, 0) VALOR,
       coalesce((select sum(cr.VALOR) from TBCANCEL_RESTOS cr where cr.NEMP = rp.NEMP and cr.ANO = rp.ANO), 0)
           VL_CANCEL_RP,
       rp.ORGAO, rp.ACAO, rp.NDESP, rp.FONTE, rp.HISTORICO,
       coalesce(rp.VALOR_LIQ_ANT, 0)
       + coalesce((select sum(l.VALOR) from TBLIQUIDACAO_RP l
                    where l.EMPENHO = rp.NEMP and l.ANO = rp.ANO and l.DATA between :d1 and :d2), 0) VL_LIQUIDADO,
       coalesce((select sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end) from TBCAIXA c
                  where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO in (1, 2) and c.NEMP_RP = rp.NEMP
                    and c.ANO_RP = rp.ANO and c.DATAMOV between :d1 and :d2 %2), 0) VL_PAGO,
       rp.NUMEROLICI
  from TBRESTOSAPG rp
 where rp.FORNECEDOR = :fornecedor %1
 order by rp.ANO, rp.NEMP)");
const QString kSqlListaLiquidacoesExtrato = QStringLiteral(R"(
select l.EMPENHO, l.ANO, l.PARCELA, l.DATA, l.VALOR,
       coalesce((select sum(el.VALOR) from TBESTORNOLIQ el where el.LIQUIDACAO = l.CODIGO), 0) VL_EST_LIQ,
       l.DATANF, l.NUMERONF, l.SERIENF, l.GRUPOFOLHA, l.MMAA
  from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
 where e.FORNECEDOR = :fornecedor and l.DATA between :d1 and :d2 %1
 order by l.DATA)");
const QString kSqlListaLiquidacoesRP = QStringLiteral(R"(
select l.EMPENHO, l.ANO, l.PARCELA, l.DATA, l.VALOR, cast(0 as numeric(18, 2)) VL_EST_LIQ,
       l.DATANF, l.NUMERONF, l.SERIENF, cast('' as varchar(10)) GRUPOFOLHA, l.MMAA
  from TBLIQUIDACAO_RP l join TBRESTOSAPG rp on rp.NEMP = l.EMPENHO and rp.ANO = l.ANO
 where rp.FORNECEDOR = :fornecedor and l.DATA between :d1 and :d2 %1
 order by l.DATA)");
// The cash rows of the creditor tied to one of its commitments: %1 the
// conditions, %2 the kind of row, %3 the order after the date.
const QString kSqlListaCaixa = QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.CHAVE, c.TPPAGO, c.VALOR, c.RD, c.OE, c.RETENCAO, c.NEMP, c.VL_EMP, c.PARCELA,
       c.CODRECEITA, c.TPLANCAMENTO, c.DATAMOV
  from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
 where %2 and c.FORNECEDOR = :fornecedor and c.DATAMOV between :d1 and :d2 %1
 order by c.DATAMOV, %3)");
const QString kSqlListaCaixaRP = QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.CHAVE, c.TPPAGO, c.VALOR, c.RD, c.OE, c.RETENCAO, c.NEMP_RP NEMP, c.VL_EMP,
       c.PARCELA, c.CODRECEITA, c.TPLANCAMENTO, c.DATAMOV, c.ANO_RP
  from TBCAIXA c join TBRESTOSAPG rp on rp.NEMP = c.NEMP_RP and rp.ANO = c.ANO_RP
 where %2 and c.FORNECEDOR = :fornecedor and c.DATAMOV between :d1 and :d2 %1
 order by c.DATAMOV, %3)");

// A commitment committed before the interval but paid inside it is listed
// with its payments; its annulment shows only when it is on the first list.
const QString kSqlDetalhado = QStringLiteral(R"(
select f.NOME, e.NEMP, e.ANOLOA ANO, e.ORGAO, e.ACAO, e.NDESP, e.FONTE, e.VALOR, e.DATA, e.NUMEROLICI,
       e.HISTORICO, e.COMP_HISTORICO,
       case when e.DATA between :d1 and :d2
            then coalesce((select sum(es.VALOR) from TBESTORNOEMP es where es.EMPENHO = e.NEMP), 0) else 0 end
           VL_ESTORNO,
       coalesce((select sum(l.VALOR) from TBLIQUIDACAO l where l.EMPENHO = e.NEMP and l.DATA between :d1 and :d2), 0)
           VL_LIQ,
       coalesce((select sum(el.VALOR) from TBESTORNOLIQ el where el.EMPENHO = e.NEMP and el.DATA between :d1 and :d2),
                0) VL_EST_LIQ,
       case when li.NUMERO is null then 'Sem Licitação'
            else li.NUMERO || ' Mod.: ' || li.TIPOLICI || ' Und. Gestora: ' || li.UND_GESTORA || ' Desc.: '
                 || coalesce(li.DESCRICAO, '') end LICITACAO,
       c.CODCONTA, (select first 1 pc.CONTA from TBPCONTAS pc where pc.CODIGO = c.CODCONTA) CONTA, c.VL_EMP,
       c.PARCELA, c.TPLANCAMENTO, c.DATAMOV, c.NUMERONF
  from TBEMPENHO e
  left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
  left join TBLICITACAO li on li.NUMERO = e.NUMEROLICI and li.TIPOLICI = e.TPLICI
                          and li.UND_GESTORA = e.UND_GESTORA_LICI
  left join TBCAIXA c on c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1 and c.DATAMOV between :d1 and :d2
 where e.FORNECEDOR = :fornecedor
   and (e.DATA between :d1 and :d2
        or exists (select 1 from TBCAIXA p where p.NEMP = e.NEMP and p.RD = 2 and p.OE = 1
                                             and p.DATAMOV between :d1 and :d2)) %1
 order by e.NEMP, c.PARCELA, c.DATAMOV)");
// The carried-over row keeps only the procurement number.
const QString kSqlDetalhadoRP = QStringLiteral(R"(
select f.NOME, rp.NEMP, rp.ANO, rp.ORGAO, rp.ACAO, rp.NDESP, rp.FONTE,
       rp.VALOR_EMP - coalesce(rp.VALOR_CANC_ANT, 0) - coalesce(rp.VALOR_PG_ANT, 0) VALOR, rp.DATA, rp.NUMEROLICI,
       rp.HISTORICO, cast('' as varchar(10)) COMP_HISTORICO,
       coalesce((select sum(cr.VALOR) from TBCANCEL_RESTOS cr where cr.NEMP = rp.NEMP and cr.ANO = rp.ANO), 0)
           VL_ESTORNO,
       coalesce(rp.VALOR_LIQ_ANT, 0)
       + coalesce((select sum(l.VALOR) from TBLIQUIDACAO_RP l
                    where l.EMPENHO = rp.NEMP and l.ANO = rp.ANO and l.DATA between :d1 and :d2), 0) VL_LIQ,
       cast(0 as numeric(18, 2)) VL_EST_LIQ,
       case when rp.NUMEROLICI is null or rp.NUMEROLICI = '' then 'Sem Licitação' else rp.NUMEROLICI end LICITACAO,
       c.CODCONTA, (select first 1 pc.CONTA from TBPCONTAS pc where pc.CODIGO = c.CODCONTA) CONTA, c.VL_EMP,
       c.PARCELA, c.TPLANCAMENTO, c.DATAMOV, c.NUMERONF
  from TBRESTOSAPG rp
  left join TBFORNEC f on f.CPFCNPJ = rp.FORNECEDOR
  left join TBCAIXA c on c.NEMP_RP = rp.NEMP and c.ANO_RP = rp.ANO and c.RD = 2 and c.OE = 2
                     and c.DATAMOV between :d1 and :d2
 where rp.FORNECEDOR = :fornecedor %1
 order by rp.ANO, rp.NEMP, c.PARCELA, c.DATAMOV)");

} // namespace

ConsultaExtrato consultaExtrato(const ParametrosExtrato& p, ListaExtrato lista)
{
    const bool rp = p.restosAPagar;
    const QString cond = condicoes(p, rp ? QStringLiteral("rp") : QStringLiteral("e"));
    const QString conta = condicaoConta(p);
    const QString rd1 = QStringLiteral("c.RD = 1");
    const QString pagos = rp ? QStringLiteral("c.RD = 2 and c.OE = 2") : QStringLiteral("c.RD = 2 and c.OE = 1");
    QString sql;
    switch (lista) {
    case ListaExtrato::Empenhos:
        sql = (rp ? kSqlListaEmpenhosRP : kSqlListaEmpenhos).arg(cond, conta);
        break;
    case ListaExtrato::Liquidacoes:
        sql = (rp ? kSqlListaLiquidacoesRP : kSqlListaLiquidacoesExtrato).arg(cond);
        break;
    case ListaExtrato::Retencoes:
        sql = (rp ? kSqlListaCaixaRP : kSqlListaCaixa).arg(cond, rd1, QStringLiteral("c.CODRECEITA"));
        break;
    case ListaExtrato::Pagamentos:
        sql = (rp ? kSqlListaCaixaRP : kSqlListaCaixa)
                  .arg(cond + conta, pagos, rp ? QStringLiteral("c.CODIGO") : QStringLiteral("c.NEMP"));
        break;
    case ListaExtrato::Detalhado:
        sql = (rp ? kSqlDetalhadoRP : kSqlDetalhado).arg(cond);
        break;
    }
    return {sql, parametrosExtrato(p)};
}

std::shared_ptr<report::MemoryRowSource> linhasExtrato(db::Database& banco, const ParametrosExtrato& p,
                                                       ListaExtrato lista)
{
    const ConsultaExtrato c = consultaExtrato(p, lista);
    return report::queryRows(banco, c.sql, c.params);
}

std::vector<ColunaExtrato> colunasListaExtrato(ListaExtrato lista, bool restosAPagar)
{
    // The cash rows of the withheld taxes and of the payments.
    static const std::vector<ColunaExtrato> caixa = {{"CODIGO", "Controle"},    {"CODCONTA", "Conta Banco"},
                                                     {"CHAVE", "Contra Part."}, {"TPPAGO", "Fonte"},
                                                     {"VALOR", "Valor  -  R$"}, {"RD", "R/D"},
                                                     {"OE", "O/E/T/C"},         {"RETENCAO", "Retenção"},
                                                     {"NEMP", "Nº Empenho"},    {"VL_EMP", "Valor Empenho R$"},
                                                     {"PARCELA", "Parcela"},    {"CODRECEITA", "Receita"}};
    switch (lista) {
    case ListaExtrato::Empenhos:
        if (restosAPagar)
            return {{"ANO", "Ano"},
                    {"NEMP", "Número RP"},
                    {"DATA", "Data RP"},
                    {"VALOR", "Valor do RP R$"},
                    {"VL_CANCEL_RP", "Valor Cancelamento RP R$"},
                    {"ORGAO", "Órgão"},
                    {"ACAO", "Ação"},
                    {"NDESP", "Natureza da Despesa"},
                    {"FONTE", "Fonte"},
                    {"HISTORICO", "Histórico"}};
        return {{"NEMP", "Número"},
                {"DATA", "Data"},
                {"VALOR", "Valor do Empenho R$"},
                {"VL_ESTORNO", "Valor do Estornado R$"},
                {"ORGAO", "Órgão"},
                {"ACAO", "Ação"},
                {"NDESP", "Natureza da Despesa"},
                {"FONTE", "Fonte"},
                {"HISTORICO", "Histórico"}};
    case ListaExtrato::Liquidacoes:
        return {{"EMPENHO", "Nº Empenho"},       {"ANO", "Ano"},
                {"PARCELA", "Parcela"},          {"DATA", "Data Liq."},
                {"VALOR", "Valor Liquidado R$"}, {"VL_EST_LIQ", "Valor Estorno Liquidação R$"},
                {"DATANF", "Data NF"},           {"NUMERONF", "Número NF"},
                {"SERIENF", "Série NF"},         {"GRUPOFOLHA", "Cód. Agrup."},
                {"MMAA", "Competência"}};
    case ListaExtrato::Retencoes:
    case ListaExtrato::Pagamentos:
        return caixa;
    case ListaExtrato::Detalhado:
        break;
    }
    return {};
}

void rotularListaExtrato(db::Dataset& ds, ListaExtrato lista, bool restosAPagar)
{
    const std::vector<ColunaExtrato> colunas = colunasListaExtrato(lista, restosAPagar);
    for (int i = 0; i < ds.fieldCount(); ++i) {
        db::Field& f = ds.fieldAt(i);
        const auto c = std::find_if(colunas.begin(), colunas.end(),
                                    [&](const ColunaExtrato& c) { return f.name == QLatin1String(c.campo); });
        f.setVisible(c != colunas.end());
        if (c != colunas.end())
            f.setLabel(QString::fromUtf8(c->titulo));
    }
}

void carregarListaExtrato(db::Dataset& ds, db::Database& banco, const ParametrosExtrato& p, ListaExtrato lista)
{
    const ConsultaExtrato c = consultaExtrato(p, lista);
    carregarEmMemoria(ds, banco, c.sql, c.params, false,
                      [&](db::Dataset& d) { rotularListaExtrato(d, lista, p.restosAPagar); });
    ds.first();
}

std::optional<FiltroExtrato> filtroDaSelecao(int campo, const QString& codigo)
{
    if (campo < 0 || campo >= kCamposFiltro.size() || codigo.trimmed().isEmpty())
        return std::nullopt;
    return FiltroExtrato{kCamposFiltro.at(campo), codigo.trimmed()};
}

QString linhaFavorecido(const QString& nome, const QString& cpfcnpj)
{
    return QStringLiteral("Favorecido: ") + nome.trimmed() + QStringLiteral(" - CPF/CNPJ: ") + cpfcnpj.trimmed();
}

TotaisExtrato totaisExtratoFornecedor(db::Database& banco, const ParametrosExtrato& p)
{
    const QString x = p.restosAPagar ? QStringLiteral("rp") : QStringLiteral("e");
    const QString cond = condicoes(p, x);
    const db::Params par = parametrosExtrato(p);
    TotaisExtrato t;
    t.empenhado = banco.value((p.restosAPagar ? kSqlEmpenhadoRP : kSqlEmpenhado).arg(cond), par).asCurrency();
    t.liquidado =
        banco.value((p.restosAPagar ? kSqlLiquidadoRPExtrato : kSqlLiquidadoExtrato).arg(cond), par).asCurrency();
    t.pago = banco.value((p.restosAPagar ? kSqlPagoRPExtrato : kSqlPagoExtrato).arg(cond + condicaoConta(p)), par)
                 .asCurrency();
    return t;
}

QString sqlBuscaFornecedor(bool porCpf)
{
    return porCpf ? QStringLiteral("select CODIGO, NOME, CPFCNPJ, TIPOCREDOR, PISPASEP from TBFORNEC "
                                   "where CPFCNPJ like '000' || :digitos || '%' order by NOME")
                  : QStringLiteral("select CODIGO, NOME, CPFCNPJ, TIPOCREDOR, PISPASEP from TBFORNEC "
                                   "where CPFCNPJ like :digitos || '%' order by NOME");
}

QString documentoCredor(const QString& cpfcnpj, const QString& tipoCredor)
{
    if (tipoCredor.trimmed() == QLatin1String("1")) {
        const QString d = cpfcnpj.mid(3, 11);
        return d.left(3) + '.' + d.mid(3, 3) + '.' + d.mid(6, 3) + '-' + d.mid(9, 2);
    }
    const QString d = cpfcnpj;
    return d.left(2) + '.' + d.mid(2, 3) + '.' + d.mid(5, 3) + '/' + d.mid(8, 4) + '-' + d.mid(12, 2);
}

void prepararCredoresExtrato(db::Dataset& lista)
{
    if (lista.fieldCount() == 0) {
        using T = db::FieldType;
        lista.addField(QStringLiteral("CODIGO"), T::LargeInt).setVisible(false);
        lista.addField(QStringLiteral("NOME"), T::String).setLabel(QStringLiteral("Nome"));
        lista.addField(QStringLiteral("CPFCNPJ"), T::String).setVisible(false);
        lista.addField(QStringLiteral("TIPOCREDOR"), T::String).setVisible(false);
        lista.addField(QStringLiteral("PISPASEP"), T::String).setVisible(false);
        lista.addCalculatedField(QStringLiteral("DOCUMENTO"), T::String).setLabel(QStringLiteral("C.P.F / C.N.P.J"));
        lista.onCalcFields = [](db::Dataset& ds) {
            const QString numero = ds.value(QStringLiteral("CPFCNPJ")).asString().trimmed();
            ds.setValue(QStringLiteral("DOCUMENTO"),
                        numero.isEmpty() ? QString()
                                         : documentoCredor(numero, ds.value(QStringLiteral("TIPOCREDOR")).asString()));
        };
    }
}

} // namespace tavrin
