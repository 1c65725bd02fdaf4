#include "execution/ExtratoFornecedor.h"

#include <QStringList>

namespace tavrin {

namespace {

const QStringList kCamposFiltro{"NDESP", "FONTE", "ORGAO", "ACAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA"};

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

db::Params parametros(const ParametrosExtrato& p)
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
const QString kSqlLiquidado = QStringLiteral(R"(
select coalesce(sum(l.VALOR - coalesce((select sum(el.VALOR) from TBESTORNOLIQ el where el.LIQUIDACAO = l.CODIGO), 0)), 0)
  from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
 where e.FORNECEDOR = :fornecedor and l.DATA between :d1 and :d2 %1)");
const QString kSqlPago = QStringLiteral(R"(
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
const QString kSqlLiquidadoRP = QStringLiteral(R"(
select coalesce(sum(l.VALOR), 0)
  from TBLIQUIDACAO_RP l join TBRESTOSAPG rp on rp.NEMP = l.EMPENHO and rp.ANO = l.ANO
 where rp.FORNECEDOR = :fornecedor and l.DATA between :d1 and :d2 %1)");
const QString kSqlPagoRP = QStringLiteral(R"(
select coalesce(sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end), 0)
  from TBCAIXA c join TBRESTOSAPG rp on rp.NEMP = c.NEMP_RP and rp.ANO = c.ANO_RP
 where c.RD = 2 and c.OE = 2 and c.FORNECEDOR = :fornecedor and c.DATAMOV between :d1 and :d2 %1)");

} // namespace

TotaisExtrato totaisExtratoFornecedor(db::Database& banco, const ParametrosExtrato& p)
{
    const QString x = p.restosAPagar ? QStringLiteral("rp") : QStringLiteral("e");
    const QString cond = condicoes(p, x);
    const db::Params par = parametros(p);
    TotaisExtrato t;
    t.empenhado = banco.value((p.restosAPagar ? kSqlEmpenhadoRP : kSqlEmpenhado).arg(cond), par).asCurrency();
    t.liquidado = banco.value((p.restosAPagar ? kSqlLiquidadoRP : kSqlLiquidado).arg(cond), par).asCurrency();
    t.pago = banco.value((p.restosAPagar ? kSqlPagoRP : kSqlPago).arg(cond + condicaoConta(p)), par).asCurrency();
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

} // namespace tavrin
