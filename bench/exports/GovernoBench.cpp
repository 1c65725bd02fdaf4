// SEFIP of December and the DIRF of the year of the managing unit with the
// most movements, each beside its selects read alone through the raw client.
#include "ClienteCru.h"
#include "core/Competencia.h"
#include "exports/MedidasExportacao.h"
#include "exports/governo/GeradorDirf.h"
#include "exports/governo/GeradorSefip.h"
#include "db/Query.h"

namespace tavrin::bench {

namespace {

const RegistroMedida kGoverno{
    "SEFIP e DIRF", [](MedidaExportacao& m) {
        const QString ug = unidadeComMaisMovimentos(m.banco);
        // What the unit's registry holds for the two files.
        m.banco.execute(
            QStringLiteral(
                "update TBEMPRESA set CNPJRESP = CNPJ, RAZSOCIALRESP = RAZSOC, NOMERESP = 'CONTATO', RUARESP = 'RUA', "
                "NUMERORESP = '1', BAIRRORESP = 'CENTRO', CEPRESP = '58000000', CIDADERESP = CIDADE, UFRESP = UF, "
                "DDD = '83', TELCONTATO = '32221234', EMAIL = 'X@Y.GOV.BR', CODATIVIDADE = '8411600', FPAS = '58', "
                "OPSIMPLES = '1', ALICSAT = 2.00, CPFRESP = '52998224725' where UND_GESTORA = :ug"),
            {{"ug", ug}});

        OpcoesSefip s;
        s.competencia = Competencia(12, 2021);
        s.undGestora = ug;
        s.pasta = m.pasta;
        s.codigoRecolhimento = QStringLiteral("115");
        QElapsedTimer t;
        t.start();
        const ResultadoSefip rs = GeradorSefip(m.banco).gerar(s);
        const double msSefip = ms(t);
        std::vector<std::string> sefip;
        for (const char* tpl : {"1", "2"})
            sefip.push_back(
                comValores(consultaPrestadoresSefip(), {{QStringLiteral(":tpl"), QString::fromLatin1(tpl)},
                                                        {QStringLiteral(":mmaa"), QStringLiteral("'122021'")},
                                                        {QStringLiteral(":todos"), QStringLiteral("0")},
                                                        {QStringLiteral(":ug"), u'\'' + ug + u'\''}}));
        m.linha(QStringLiteral("SEFIP 12/2021"), msSefip, piso(m.caminhoBanco, sefip),
                rs.gerado() ? QStringLiteral("%1 trabalhadores").arg(rs.trabalhadores) : rs.mensagem().left(60));

        OpcoesDirf d;
        d.anoCalendario = 2021;
        d.undGestora = ug;
        d.pasta = m.pasta;
        d.conversorIrrf = QStringLiteral("702");
        d.conversorInss = QStringLiteral("703");
        d.todosFornecedores = true;
        t.restart();
        const ResultadoDirf rd = GeradorDirf(m.banco).gerar(d);
        const double msDirf = ms(t);
        QStringList meses;
        for (int mes = 1; mes <= 12; ++mes)
            meses << u'\'' + Competencia(mes, 2021).mmaaaa() + u'\'';
        const QString cnpj =
            m.banco.value(QStringLiteral("select CNPJ from TBEMPRESA where UND_GESTORA = :ug"), {{"ug", ug}})
                .asString();
        // The unit's accounts first, as the run reads them; the others with them written in.
        const QStringList sqls = consultasDirf();
        db::Query q(m.banco);
        q.setSql(sqls.front());
        q.bind(QStringLiteral("ug"), ug);
        q.open();
        QStringList contas;
        for (; !q.eof(); q.next())
            contas << q.field(0).asString();
        std::vector<std::string> dirf;
        for (const QString& sql : sqls)
            dirf.push_back(comValores(sql, {{QStringLiteral(":ug"), u'\'' + ug + u'\''},
                                            {QStringLiteral(":contas"), contas.join(u',')},
                                            {QStringLiteral(":irrf"), QStringLiteral("702")},
                                            {QStringLiteral(":inss"), QStringLiteral("703")},
                                            {QStringLiteral(":todos"), QStringLiteral("1")},
                                            {QStringLiteral(":declarante"), u'\'' + cnpj + u'\''},
                                            {QStringLiteral(":meses"), meses.join(u',')}}));
        m.linha(QStringLiteral("DIRF 2021"), msDirf, piso(m.caminhoBanco, dirf),
                rd.gerado() ? QStringLiteral("%1 beneficiários").arg(rd.resumo.quantidadeBeneficiarios)
                            : rd.mensagem.left(60));
    }};

} // namespace

} // namespace tavrin::bench
