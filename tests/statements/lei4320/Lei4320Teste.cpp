#include "Lei4320Teste.h"

#include "PdfTools.h"

#include "db/Query.h"
#include "planning/EmissaoLOA.h"
#include "report/DbRowSources.h"

#include <QDir>

namespace tavrin::test {

namespace {

db::Value quantia(const QString& t)
{
    return t.isEmpty() ? db::Value() : db::Value(dinheiro(t));
}

} // namespace

std::optional<Currency> q(const char* texto)
{
    if (!texto || !*texto)
        return std::nullopt;
    return dinheiro(QString::fromLatin1(texto));
}

void Lei4320Teste::SetUp()
{
    BancoAnoTeste::SetUp();
    ctx().CpfOperador = kCpf;
    ctx().CompetenciaAtual = QStringLiteral("122021");
    for (const char* t : {"TBREL01", "TBRECFOR", "TBCONTABIL", "TBPCONTAS"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
}

void Lei4320Teste::recfor(const QString& codigo, const QString& lei, const QString& ateMes)
{
    banco().execute(QStringLiteral("insert into TBRECFOR (CODIGO, VALORLEI, VALORATMES) values (:c, :l, :a)"),
                    {{"c", codigo}, {"l", quantia(lei)}, {"a", quantia(ateMes)}});
}

void Lei4320Teste::dotacaoCompleta(const Dotacao& d)
{
    banco().execute(QStringLiteral("update or insert into TBNDESP (CODIGO, DESCR) values (:c, 'NATUREZA') matching "
                                   "(CODIGO)"),
                    {{"c", d.ndesp}});
    banco().execute(
        QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                       "VL_PROPOSTA, VL_LEIATUAL, VL_SUP, VL_ESP, VL_EXT, VL_ANU, VL_REMANCRED, VL_REMANDEB, VL_VEMES, "
                       "VL_VEATMES, OV, FS, ANOLOA) values ('000001', '02001', '04', '122', '0002', '2001', :ndesp, "
                       ":fonte, 0, :lei, :sup, :esp, :ext, :anu, :rc, :rd, :vm, :va, 'N', 'F', '2021')"),
        {{"ndesp", d.ndesp},
         {"fonte", d.fonte},
         {"lei", quantia(d.lei)},
         {"sup", quantia(d.sup)},
         {"esp", quantia(d.esp)},
         {"ext", quantia(d.ext)},
         {"anu", quantia(d.anu)},
         {"rc", quantia(d.remanCred)},
         {"rd", quantia(d.remanDeb)},
         {"vm", quantia(d.veMes)},
         {"va", quantia(d.veAtMes)}});
}

void Lei4320Teste::contabil(const QString& codconta, const QString& descricao, const Totais& t)
{
    banco().execute(
        QStringLiteral("insert into TBCONTABIL (CODCONTA, DESCRICAO, TIPOCONTA, TSC, DATACAD, NS, MMAA, ACEITALAN, "
                       "DESCFUNCAO, OPERADOR, VANOD, VANOC, VALORANTD, VALORANTC, DEBITO, CREDITO, VCANCELAMENTODEB, "
                       "VCANCELAMENTOCRED) values (:c, :d, 'A', 'S', '2021-01-01', 'D', '012021', 'S', '-', "
                       "'52998224725', :vd, :vc, :ad, :ac, :db, :cr, :xd, :xc)"),
        {{"c", codconta},
         {"d", descricao},
         {"vd", quantia(t.vanod)},
         {"vc", quantia(t.vanoc)},
         {"ad", quantia(t.valorantd)},
         {"ac", quantia(t.valorantc)},
         {"db", quantia(t.debito)},
         {"cr", quantia(t.credito)},
         {"xd", quantia(t.vcancdeb)},
         {"xc", quantia(t.vcanccred)}});
}

void Lei4320Teste::pconta(int codigo, const QString& codconta, const QString& descricao, const Totais& t, int extraorc,
                          int transferencia, const QString& nrec, const QString& rpexercicio,
                          const QString& codcontarpps)
{
    banco().execute(
        QStringLiteral(
            "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
            "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, NREC, RPEXERCICIO, "
            "CODCONTARPPS, VANOD, VANOC, VALORANTD, VALORANTC, DEBITO, CREDITO, VCANCELAMENTODEB, VCANCELAMENTOCRED) "
            "values (:codigo, :c, :d, 'S', :extra, 'D', 'A', '5', :transf, '2021-01-01', 'N', '012021', 0, "
            "'52998224725', 0, :nrec, :rp, :rpps, :vd, :vc, :ad, :ac, :db, :cr, :xd, :xc)"),
        {{"codigo", codigo},
         {"c", codconta},
         {"d", descricao},
         {"extra", extraorc},
         {"transf", transferencia},
         {"nrec", nrec.isEmpty() ? db::Value() : db::Value(nrec)},
         {"rp", rpexercicio.isEmpty() ? db::Value() : db::Value(rpexercicio)},
         {"rpps", codcontarpps.isEmpty() ? db::Value() : db::Value(codcontarpps)},
         {"vd", quantia(t.vanod)},
         {"vc", quantia(t.vanoc)},
         {"ad", quantia(t.valorantd)},
         {"ac", quantia(t.valorantc)},
         {"db", quantia(t.debito)},
         {"cr", quantia(t.credito)},
         {"xd", quantia(t.vcancdeb)},
         {"xc", quantia(t.vcanccred)}});
}

QMap<QString, LinhaAnexo4320> Lei4320Teste::lidas(const QString& rel, const QString& operador, const QString& chave)
{
    db::Query l(banco());
    l.setSql(QStringLiteral("select TIPO, SIT, REFERENCIA1, REFERENCIA2, DESC0, DESC1, VALOR01, VALOR02, VALOR03, "
                            "VALOR04, VALOR05, VALOR06, %1 as CHAVE_ from TBREL01 where REL = :rel and OPERADOR = :op "
                            "order by TIPO, SIT")
                 .arg(chave));
    l.bind(QStringLiteral("rel"), rel);
    l.bind(QStringLiteral("op"), operador);
    l.open();
    QMap<QString, LinhaAnexo4320> m;
    for (; !l.eof(); l.next()) {
        LinhaAnexo4320 x;
        x.tipo = l.field(0).asString().trimmed();
        x.sit = l.field(1).asString().trimmed();
        x.referencia1 = l.field(2).asString().trimmed();
        x.referencia2 = l.field(3).asString().trimmed();
        x.desc0 = l.field(4).asString();
        x.desc1 = l.field(5).asString();
        for (int k = 0; k < 6; ++k)
            if (!l.field(6 + k).isNull())
                x.valores[size_t(k)] = l.field(6 + k).asCurrency();
        const QString k = chave == QLatin1String("SIT") ? x.tipo + u'|' + x.sit : l.field(12).asString().trimmed();
        m.insert(k, x);
    }
    return m;
}

int Lei4320Teste::linhas(const QString& rel, const QString& operador)
{
    return banco()
        .value(QStringLiteral("select count(*) from TBREL01 where REL = :rel and OPERADOR = :op"),
               {{"rel", rel}, {"op", operador}})
        .asInt();
}

QString Lei4320Teste::pdf(report::FramedReport& r, const QString& rel)
{
    db::Query l(banco());
    l.setSql(QStringLiteral("select * from TBREL01 where REL = :rel and OPERADOR = :op order by TIPO, SIT"));
    l.bind(QStringLiteral("rel"), rel);
    l.bind(QStringLiteral("op"), kCpf);
    l.open();
    r.setRows(report::copyRows(l));
    const QString arquivo = QDir(dir_.path()).filePath(rel + QStringLiteral(".pdf"));
    gravarPDFLOA(r, arquivo);
    return pdfText(arquivo);
}

} // namespace tavrin::test
